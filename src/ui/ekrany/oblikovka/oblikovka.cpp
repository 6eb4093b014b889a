/*
 * Joins the account screens' QML to the books repository and to the rules in the oblikovka
 * namespace: it passes them the stored host, login, salt and pass hash and returns the outcome as
 * values QML can read. Sign-in and sign-out finish later, through a future. On completion
 * zminyvsya is emitted before the script's callback is called, so bindings to the login are told
 * of the change first.
 */
#include "ui/ekrany/oblikovka/oblikovka.h"

#include "dani/books_repository.h"
#include "l10n/l10n.h"
#include "platform/obrobnyk_adres.h"
#include "ui/ekrany/oblikovka/oblikovka_logika.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include "ui/koly.h"

#include <QJSValue>
#include <QUrl>

namespace {
const QHash<QString, oblikovka::Posylannya>& vydyPosylan() {
    using P = oblikovka::Posylannya;
    // The keys are the names QML passes to posylannya; renaming one here means changing its
    // callers too.
    static const QHash<QString, P> kinds{
        {"sait", P::Sait}, {"pidtrymka", P::Pidtrymka}, {"pryvatnist", P::Pryvatnist}, {"ugoda", P::Ugoda},
        {"reiestraciya", P::Reiestraciya}, {"zabulyParol", P::ZabulyParol},
        {"pidtrymkaPomylky", P::PidtrymkaPomylky}};
    return kinds;
}

}  // namespace

Oblikovka::Oblikovka(QObject* parent) : QObject(parent) {
    // Passes on the repository's own change signal, so the login property also follows changes
    // that did not start in this object.
    connect(&booksRepository(), &BooksRepository::zminyvsya, this, &Oblikovka::zminyvsya);
}

QString Oblikovka::login() const { return booksRepository().login(); }

QString Oblikovka::versiya() const {
    const QStringList parts = QCoreApplication::applicationVersion().split('.');
    // The package's version, then its build number (the last component).
    return "v" + parts.mid(0, 3).join('.') + "." + (parts.size() > 3 ? parts[3] : QStringLiteral("0"));
}

QString Oblikovka::posylannya(const QString& kind) const {
    const BooksRepository& repo = booksRepository();
    // A name absent from the table gives the enum's zero value, Sait, and so the address of the
    // home page.
    return oblikovka::posylannya(vydyPosylan().value(kind), repo.serviceHost(), repo.login(), repo.passHash());
}

void Oblikovka::launchUrlIfParent(const QString& url) const { QDesktopServices::openUrl(QUrl(url)); }

void Oblikovka::vidkrytyOnovlennya() {
    // The link is chosen inside the answer's handler, so the host is the one current at that
    // moment, not at the click.
    yeObrobnykAdres(QStringLiteral("appstream"), this, [this](bool yeCentr) {
        launchUrlIfParent(oblikovka::posylannyaOnovlennya(yeCentr, booksRepository().serviceHost()));
    });
}

QVariantMap Oblikovka::pomylka(const QString& code, bool isPhone) const {
    const auto message = oblikovka::pomylka(code, L10n(QLocale()), isPhone);
    return {{"text", message.text}, {"pered", message.pered}, {"vydilene", message.vydilene},
            {"pislya", message.pislya}, {"zabulyParol", message.zabulyParol}};
}

bool Oblikovka::loginDiisnyi(const QString& login) const { return oblikovka::loginDiisnyi(login); }
bool Oblikovka::parolDiisnyi(const QString& password) const { return oblikovka::parolDiisnyi(password); }

void Oblikovka::zapytaiZbirnyky(const QString& login, const QString& password, const QJSValue& callback) {
    koly(this, booksRepository().zapytaiZbirnyky(login, password),
         [this, callback](QFuture<std::optional<QString>> done) mutable {
             const std::optional<QString> code = done.result();
             emit zminyvsya();
             // An empty optional means the request succeeded; the script sees it as null rather
             // than undefined.
             if (callback.isCallable()) callback.call({code ? QJSValue(*code) : QJSValue(QJSValue::NullValue)});
         });
}

void Oblikovka::vyiti(const QString& typed, const QJSValue& callback) {
    const BooksRepository& repo = booksRepository();
    // The typed password is compared with the stored hash, without a request. A mismatch calls
    // back with false before vyiti returns, while true comes only after vyhid has finished, so
    // callers must cope with both timings.
    if (!oblikovka::parolVyhoduVirnyi(repo.salt(), typed, repo.passHash())) {
        QJSValue(callback).call({false});
        return;
    }
    koly(this, booksRepository().vyhid(), [this, callback](QFuture<void>) mutable {
        emit zminyvsya();
        if (callback.isCallable()) callback.call({true});
    });
}

void Oblikovka::zakrytyZastosunok() const { QCoreApplication::exit(0); }
