// The sign-in form checks its fields on the child's interaction: nothing before the child types
// or presses "signin", then both fields, with the texts "__@__.__" and "password_too_small".
#include "l10n/l10n.h"
#include "qml_stend.h"

#include <QQuickWindow>
#include <QTest>

namespace {
class FormaAvtoryzaciiTest : public QmlStend {
protected:
    void SetUp() override { novaForma(); }
    // Replaces the current form with a fresh one, so a test can start again with untouched fields.
    // A failed ASSERT_TRUE leaves this function, not the test that called it.
    void novaForma() {
        forma = stvoryty("import QtQuick\nimport Brinzola\nFormaAvtoryzacii { width: 400 }");
        ASSERT_TRUE(forma);
    }
    QQuickItem* item(const char* name) { return forma->findChild<QQuickItem*>(name); }
    // The field's error text, or "" while none shows.
    QString pomylka(const char* name) {
        QQuickItem* label = item(name);
        return label && label->isVisible() ? label->property("text").toString() : QString();
    }
    // Keys are sent to the window, so the focus set first decides which field gets them. Text
    // already in the field stays, and toLatin1 limits what can be typed to Latin-1.
    void nabraty(const char* field, const QString& text) {
        item(field)->forceActiveFocus();
        for (const QChar c : text) QTest::keyClick(&vikno(), c.toLatin1());
    }
    void natysnuty(const char* name) {
        QQuickItem* button = item(name);
        // The click is given in window coordinates, so the button's centre is mapped to the scene
        // first.
        QTest::mouseClick(&vikno(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    }
    std::unique_ptr<QObject> forma;
};

const QString login = QStringLiteral("__@__.__");
QString passwordTooSmall() { return L10n(QLocale()).passwordTooSmall(); }
}  // namespace

TEST_F(FormaAvtoryzaciiTest, NothingShowsBeforeTheChildActs) {
    EXPECT_EQ(pomylka("pomylkaLoginu"), "");
    EXPECT_EQ(pomylka("pomylkaParolyu"), "");
}

TEST_F(FormaAvtoryzaciiTest, TypingInEitherFieldChecksBoth) {
    struct Case { const char* field; QString text; QString loginError; QString passwordError; };
    // Each row fills one field and leaves the other empty, yet expects both errors: "x" is a
    // single character, and "a@bc" has no dot after the @.
    for (const Case& c : {Case{"password", "x", login, passwordTooSmall()},
                          Case{"login", "a@bc", login, passwordTooSmall()}}) {
        novaForma();
        nabraty(c.field, c.text);
        EXPECT_EQ(pomylka("pomylkaLoginu"), c.loginError) << c.field;
        EXPECT_EQ(pomylka("pomylkaParolyu"), c.passwordError) << c.field;
    }
    nabraty("login", ".u");
    nabraty("password", "yz");
    EXPECT_EQ(pomylka("pomylkaLoginu"), "");
    EXPECT_EQ(pomylka("pomylkaParolyu"), "");
}

TEST_F(FormaAvtoryzaciiTest, SigningInChecksTheUntouchedFields) {
    natysnuty("signin");
    EXPECT_EQ(pomylka("pomylkaLoginu"), login);
    EXPECT_EQ(pomylka("pomylkaParolyu"), passwordTooSmall());
}
