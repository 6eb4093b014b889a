/*
 * Runs the tests inside one QGuiApplication, with a single warning collector they share; a fixture
 * opens the application in a window, and its teardown fails the test if QML warnings were
 * collected.
 */
#include "zastosunok_u_vikni.h"

#include <QGuiApplication>
#include <QTest>

namespace zhurnal {

namespace {
// Null until zapustytyTesty points it at its own local, so qmlWarnings() must not be called
// earlier.
QmlWarnings* collected = nullptr;
}

QmlWarnings& qmlWarnings() { return *collected; }

int zapustytyTesty(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    pidgotuvatyZastosunok(app);
    QmlWarnings warnings;
    collected = &warnings;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

void ZastosunokUVikni::zapustyty(ParametryZapusku parametry) {
    parametry.windowed = true;
    if (!parametry.size) parametry.size = QSize(1366, 768);
    app = zapustytyZastosunok(parametry);
    // A failed ASSERT leaves only this function; the calling test runs on unless it checks
    // HasFatalFailure().
    ASSERT_TRUE(app);
    ruky.window = app->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ruky.window));
}

void ZastosunokUVikni::TearDown() {
    // What the window showed when a step failed, for whoever reads the log.
    if (HasFailure()) znimokNevdachi(ruky.window, khto);
    const QStringList seen = qmlWarnings().take();
    EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
}

}  // namespace zhurnal
