// Starts the application root offscreen, pushes a page, changes language and theme, and checks
// that the page and its state are still there.
#include "dani/books_repository.h"
#include "dani/shov.h"
#include "platform/encrypted_store.h"
#include "platform/http_client.h"
#include "platform/opcii.h"
#include "ui/mova_tema.h"
#include "ui/my_app.h"
#include "qml_warnings.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include "qt_printers.h"

Q_IMPORT_QML_PLUGIN(BrinzolaPlugin)

namespace {
// The service layer the catalogue screen asks; nothing listens at its address.
struct Sluzhba {
    QTemporaryDir dir;
    EncryptedStore sejf{dir.filePath("sejf")};
    HttpClient http;
    Shov shov{dir.filePath("cache"), http};
    BooksRepository repository{"http://127.0.0.1:9", sejf, shov};
    Sluzhba() { setBooksRepository(&repository); }
    ~Sluzhba() { setBooksRepository(nullptr); }
};

// Every test here loads the application's QML: none of it may warn.
class MyAppTest : public ::testing::Test {
protected:
    void TearDown() override {
        const QStringList seen = warnings.take();
        EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
    }
    QmlWarnings warnings;
};

QVariant callNav(QQmlEngine& engine, const QString& expression) {
    QQmlComponent component(&engine);
    component.setData(("import QtQuick\nimport Brinzola\nQtObject { property var result; Component.onCompleted: result = (" + expression + ") }").toUtf8(),
                      QUrl("qrc:/test.qml"));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object ? object->property("result") : QVariant();
}
}  // namespace

TEST_F(MyAppTest, PageStackSurvivesLanguageAndThemeChanges) {
    qputenv("QT_QUICK_BACKEND", "software");
    Sluzhba sluzhba;
    Opcii settings;
    setOpcii(&settings);
    MyApp app;
    ASSERT_TRUE(app.run());
    QQuickWindow* window = app.window();
    ASSERT_TRUE(window);
    window->show();

    auto* stack = window->findChild<QQuickItem*>("navigator");
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->property("depth").toInt(), 1);

    const QString page = "Qt.createComponent('qrc:/Brinzola/storinky/StorinkaVidsutnya.qml')";
    callNav(app.engine(), "Nav.push(" + page + ", {objectName: 'pushed', title: 'kept state'})");
    EXPECT_EQ(stack->property("depth").toInt(), 2);

    movaTema().zberegtyMovu("en");
    EXPECT_EQ(app.texty().value("signin").toString(), "Sign-in");
    EXPECT_EQ(window->title(), "Brinzola");
    movaTema().zberegtyTemu(MovaTema::Dark);
    movaTema().zberegtyMovu("uk");
    EXPECT_EQ(app.texty().value("signin").toString(), QString::fromUtf8("Увійти"));
    QTest::qWait(50);

    EXPECT_EQ(stack->property("depth").toInt(), 2);
    auto* current = qvariant_cast<QQuickItem*>(stack->property("currentItem"));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->objectName(), "pushed");
    EXPECT_EQ(current->property("title").toString(), "kept state");

    EXPECT_TRUE(callNav(app.engine(), "Nav.maybePop()").toBool());
    EXPECT_FALSE(callNav(app.engine(), "Nav.maybePop()").toBool());
    EXPECT_EQ(stack->property("depth").toInt(), 1);
    setOpcii(nullptr);
}

TEST_F(MyAppTest, UnknownRouteShows404AndBackReturnsHome) {
    qputenv("QT_QUICK_BACKEND", "software");
    Sluzhba sluzhba;
    Opcii settings;
    setOpcii(&settings);
    MyApp app;
    app.router().openRoute("/book/7");
    ASSERT_TRUE(app.run());
    auto* stack = app.window()->findChild<QQuickItem*>("navigator");
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->property("depth").toInt(), 2);
    EXPECT_EQ(app.router().currentRoute(), "/404");
    EXPECT_TRUE(callNav(app.engine(), "Nav.maybePop()").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app.router().isUnknown(); }));
    EXPECT_EQ(app.router().currentRoute(), "/");
    setOpcii(nullptr);
}
