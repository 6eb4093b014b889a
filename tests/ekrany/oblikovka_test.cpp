/*
 * Checks the functions behind the sign-in and sign-out forms with plain values. They build the
 * service's links, turn an error code into a message in the chosen language, test what is typed
 * into the form and compare a password with a salted hash. A message comes back in parts, so a
 * bracketed piece can be told from the text around it.
 */
#include "dani/shov.h"
#include "l10n/l10n.h"
#include "ui/ekrany/oblikovka/oblikovka_logika.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include "qt_printers.h"

using namespace oblikovka;

TEST(Oblikovka, LinksCarryTheEncodedAccount) {
    const QString host = "https://example.org";
    struct Case { Posylannya kind; const char* login; const char* hash; const char* expected; };
    for (const Case& c : {
             Case{Posylannya::Sait, "", "", "https://example.org/?login=&pass_hash="},
             Case{Posylannya::Pidtrymka, "", "", "https://example.org/contact/?login=&pass_hash="},
             Case{Posylannya::Pryvatnist, "a+b@x.ua", "ab12", "https://example.org/personal/privacy.php?login=a%2Bb%40x.ua&pass_hash=ab12"},
             Case{Posylannya::Ugoda, "m&m@x.ua", "ff", "https://example.org/personal/ugoda.php?login=m%26m%40x.ua&pass_hash=ff"},
             Case{Posylannya::Reiestraciya, "a@b.c", "ff", "https://example.org/auth/pupil.php"},
             Case{Posylannya::ZabulyParol, "", "", "https://example.org/auth/forgot.php?forgot_password=yes"},
             Case{Posylannya::PidtrymkaPomylky, "a@b.c", "ff", "https://example.org/contact/"}}) {
        EXPECT_EQ(posylannya(c.kind, host, c.login, c.hash), c.expected);
    }
}

TEST(Oblikovka, TheUpdateLinkLeadsToTheSoftwareCentreOrTheWebPage) {
    const QString host = "https://example.org";
    // The home page is fixed at build time and must be a string literal for QStringLiteral. When
    // it is empty the link falls back to the root of the host, so one build checks only one of the
    // two web results.
    const QString homepage = QStringLiteral(BRINZOLA_HOMEPAGE_URL);
    struct Case { bool yeCentr; QString expected; };
    for (const Case& c : {Case{true, QStringLiteral("appstream:") + BRINZOLA_APP_ID},
                          Case{false, homepage.isEmpty() ? host + "/" : homepage}})
        EXPECT_EQ(posylannyaOnovlennya(c.yeCentr, host), c.expected) << c.yeCentr;
}

TEST(Oblikovka, ErrorMessagesByCode) {
    // A first start without the service, as the catalogue request reports it.
    const QString offline = QStringLiteral("4.") + bezMerezhi + "Connection refused";
    struct Case { const char* mova; QString code; bool isPhone; const char* text; bool forgot; };
    // The leading number picks the message and the rest refines it: 4. with the bezMerezhi mark is
    // a failed connection, 4. with other details an unreadable answer. Code 1 alone offers the
    // forgotten-password link; 1.5 keeps the text without it. The last text has no number and is
    // shown as it is.
    for (const Case& c : {
             Case{"en", "1", false, "Invalid login/password", true},
             Case{"en", "1", true, "Invalid number/password", true},
             Case{"en", "1.5", false, "Invalid login/password", false},
             Case{"en", "4.record 7: no NAME", false, "The server's answer could not be read. Please try again later.", false},
             Case{"uk", "4.record 7: no NAME", false, "Не вдалося розібрати відповідь сервера. Спробуйте ще раз пізніше.", false},
             Case{"en", offline, false, "The server cannot be reached. Check the Internet connection and try again.", false},
             Case{"uk", offline, false, "Не вдалося з'єднатися із сервером. Перевірте підключення до Інтернету і спробуйте ще раз.", false},
             Case{"en", "Classes or subjects are empty", false, "Classes or subjects are empty", false}}) {
        const PovidomlenyaPomylky message = pomylka(c.code, L10n(QLocale(c.mova)), c.isPhone);
        EXPECT_EQ(message.text, QString::fromUtf8(c.text)) << c.code.toStdString() << " " << c.mova;
        EXPECT_EQ(message.zabulyParol, c.forgot) << c.code.toStdString();
    }
}

TEST(Oblikovka, BracketedPartIsHighlighted) {
    const PovidomlenyaPomylky message = pomylka("Account [blocked] until May", L10n(QLocale("en")));
    // The brackets are dropped and the spaces beside them stay with the outer parts, so the three
    // parts join up without extra spacing.
    EXPECT_EQ(message.pered, "Account ");
    EXPECT_EQ(message.vydilene, "blocked");
    EXPECT_EQ(message.pislya, " until May");
}

TEST(Oblikovka, FormValidation) {
    // This login is long enough with five characters but has no "@"; both conditions must hold.
    EXPECT_FALSE(loginDiisnyi("child"));
    EXPECT_FALSE(loginDiisnyi("a@bc"));  // "@" but only 4 characters
    EXPECT_TRUE(loginDiisnyi("a@b.c"));
    EXPECT_FALSE(parolDiisnyi("x"));
    EXPECT_TRUE(parolDiisnyi("xy"));
}

TEST(Oblikovka, SignOutAcceptsOnlyTheSaltedPassword) {
    const QString salt = "s4lt";
    // The expected hash is MD5 over the salt followed directly by the password, as UTF-8 bytes, in
    // lower-case hex. The Cyrillic password makes the choice of encoding count.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(QString::fromUtf8("s4ltпароль").toUtf8(), QCryptographicHash::Md5).toHex());
    EXPECT_TRUE(parolVyhoduVirnyi(salt, QString::fromUtf8("пароль"), hash));
    EXPECT_FALSE(parolVyhoduVirnyi(salt, "parol", hash));
    EXPECT_FALSE(parolVyhoduVirnyi("", "", ""));  // a guest has nothing to sign out of
}
