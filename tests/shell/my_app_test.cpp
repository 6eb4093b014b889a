// Starts the application root offscreen, pushes a page, changes language and theme, and checks
// that the page and its state are still there.
#include "qml_stend.h"
#include "ui/mova_tema.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include "qt_printers.h"

// Every test here loads the application's QML: none of it may warn.
using MyAppTest = QmlStend;

TEST_F(MyAppTest, PageStackSurvivesLanguageAndThemeChanges) {
    ASSERT_TRUE(app->run());
    QQuickWindow* window = app->window();
    ASSERT_TRUE(window);
    window->show();

    auto* stack = window->findChild<QQuickItem*>("navigator");
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->property("depth").toInt(), 1);

    const QString page = "Qt.createComponent('qrc:/Brinzola/storinky/StorinkaVidsutnya.qml')";
    obchyslyty("Nav.push(" + page + ", {objectName: 'pushed', title: 'kept state'})");
    EXPECT_EQ(stack->property("depth").toInt(), 2);

    movaTema().zberegtyMovu("en");
    EXPECT_EQ(app->texty().value("signin").toString(), "Sign in");
    EXPECT_EQ(window->title(), "Brinzola");
    movaTema().zberegtyTemu(MovaTema::Dark);
    movaTema().zberegtyMovu("uk");
    EXPECT_EQ(app->texty().value("signin").toString(), QString::fromUtf8("Увійти"));
    // Whatever the change set in motion has shown by the next frame of the window.
    QSignalSpy frame(window, &QQuickWindow::frameSwapped);
    window->update();
    EXPECT_TRUE(frame.wait(10000));

    EXPECT_EQ(stack->property("depth").toInt(), 2);
    auto* current = qvariant_cast<QQuickItem*>(stack->property("currentItem"));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->objectName(), "pushed");
    EXPECT_EQ(current->property("title").toString(), "kept state");

    QSignalSpy givenBack(&app->pamyat(), &VidpuskPamyati::vidpushcheno);
    EXPECT_TRUE(obchyslyty("Nav.maybePop()").toBool());
    EXPECT_FALSE(obchyslyty("Nav.maybePop()").toBool());
    EXPECT_EQ(stack->property("depth").toInt(), 1);
    // Once the page has gone, what it held is given back, after a frame of the window.
    EXPECT_TRUE(givenBack.wait(10000));
}

TEST_F(MyAppTest, UnknownRouteShows404AndBackReturnsHome) {
    app->router().openRoute("/book/7");
    ASSERT_TRUE(app->run());
    auto* stack = app->window()->findChild<QQuickItem*>("navigator");
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->property("depth").toInt(), 2);
    EXPECT_EQ(app->router().currentRoute(), "/404");
    EXPECT_TRUE(obchyslyty("Nav.maybePop()").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->router().isUnknown(); }));
    EXPECT_EQ(app->router().currentRoute(), "/");
}
