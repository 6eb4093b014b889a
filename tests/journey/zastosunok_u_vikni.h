#pragma once
// What the tests that run the real application stand on: the application in a window of its own
// with the journey's pointer and keyboard on it, and the QML warnings its whole run wrote.
#include "qml_warnings.h"
#include "ui/my_app.h"
#include "zapusk.h"
#include "zhurnal.h"

#include <gtest/gtest.h>
#include <memory>

namespace zhurnal {

// Every QML warning written since the program's start (its `main`, below, collects them).
QmlWarnings& qmlWarnings();

// The `main` of such a test program: the toolkit prepared as the application prepares it, the
// warnings collected, every test run.
int zapustytyTesty(int argc, char** argv);

// One test on the application: `zapustyty` opens it windowed at 1366×768 unless `parametry` says
// another size. A failed test leaves a picture of the window, named after `khto`; any QML warning
// written meanwhile fails the test.
class ZastosunokUVikni : public ::testing::Test {
protected:
    explicit ZastosunokUVikni(const char* khto) : khto(khto) {}
    void zapustyty(ParametryZapusku parametry);
    void TearDown() override;

    std::unique_ptr<MyApp> app;
    Ruky ruky;

private:
    const char* khto;
};

}  // namespace zhurnal
