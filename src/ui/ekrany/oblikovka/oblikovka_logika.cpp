/*
 * Works out the account screens' links, messages and checks from the arguments and the build's
 * settings alone. Nothing is stored between calls: the caller fetches the host, login, salt and
 * pass hash and hands them in.
 */
#include "ui/ekrany/oblikovka/oblikovka_logika.h"

#include "dani/shov.h"
#include "l10n/l10n.h"

#include <QCryptographicHash>
#include <QUrl>

namespace oblikovka {

namespace {
// "a@b" becomes "a%40b"; a "&" or "#" inside a value would otherwise end the parameter early.
QString kodZapytu(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }
}  // namespace

QString posylannya(Posylannya kind, const QString& host, const QString& login, const QString& passHash) {
    // Used by the first four links; registration, the forgotten password and support after an
    // error go without the account.
    const QString account = "?login=" + kodZapytu(login) + "&pass_hash=" + kodZapytu(passHash);
    switch (kind) {
    case Posylannya::Sait: return host + "/" + account;
    case Posylannya::Pidtrymka: return host + "/contact/" + account;
    case Posylannya::Pryvatnist: return host + "/personal/privacy.php" + account;
    case Posylannya::Ugoda: return host + "/personal/ugoda.php" + account;
    case Posylannya::Reiestraciya: return host + "/auth/pupil.php";
    case Posylannya::ZabulyParol: return host + "/auth/forgot.php?forgot_password=yes";
    case Posylannya::PidtrymkaPomylky: return host + "/contact/";
    }
    return {};
}

QString posylannyaOnovlennya(bool yeCentr, const QString& host) {
#ifdef Q_OS_WIN
    Q_UNUSED(yeCentr);
    Q_UNUSED(host);
    return QStringLiteral("ms-windows-store://pdp/?productid=") + QStringLiteral(BRINZOLA_STORE_PRODUCT_ID);
#else
    // Without "//" the id is a path, whose case every reader of the address keeps (a host's is not).
    if (yeCentr) return QStringLiteral("appstream:") + QStringLiteral(BRINZOLA_APP_ID);
    const QString storinka = QStringLiteral(BRINZOLA_HOMEPAGE_URL);
    return storinka.isEmpty() ? host + "/" : storinka;
#endif
}

PovidomlenyaPomylky pomylka(const QString& code, const L10n& l10n, bool isPhone) {
    // The part before the first dot picks the message, so "1" and "1.x" read alike, and a code
    // with an unknown head is shown as it stands. The longer test beginning with "4." has to come
    // before the plain "4", which would match those codes too.
    const QString head = code.section('.', 0, 0);
    QString text;
    if (head == "1")
        text = l10n.invalid() + " " + (isPhone ? l10n.number() : l10n.login()) + "/" + l10n.password();
    else if (code.startsWith(QStringLiteral("4.") + bezMerezhi))
        text = l10n.text("serviceUnreachable");
    else if (head == "4")
        text = l10n.text("answerUnreadable");
    else
        text = code;

    // Starts with the whole message in the first part, which is right for a text without brackets.
    // The forgotten-password link needs the exact code "1"; "1.x" does not offer it.
    PovidomlenyaPomylky result{text, text, {}, {}, code == "1"};
    const qsizetype open = text.indexOf('[');
    // Looks for "]" only after the "[". If either is missing, close is -1 and the split below is
    // skipped.
    const qsizetype close = open < 0 ? -1 : text.indexOf(']', open + 1);
    if (close > open) {
        // "Press [here] now" has its brackets at 6 and 11, giving "Press ", "here" and " now"; the
        // text field keeps the brackets.
        result.pered = text.left(open);
        result.vydilene = text.mid(open + 1, close - open - 1);
        result.pislya = text.mid(close + 1);
    }
    return result;
}

bool loginDiisnyi(const QString& login) { return login.contains('@') && login.size() >= 5; }

bool parolDiisnyi(const QString& password) { return password.size() >= 2; }

bool parolVyhoduVirnyi(const QString& salt, const QString& typed, const QString& passHash) {
    // The salt goes before the password and toHex writes lower-case digits, so the stored hash
    // must have been made the same way to match.
    const QByteArray digest = QCryptographicHash::hash((salt + typed).toUtf8(), QCryptographicHash::Md5).toHex();
    // A guest has an empty pass hash and is refused whatever was typed.
    return !passHash.isEmpty() && QString::fromLatin1(digest) == passHash;
}

}  // namespace oblikovka
