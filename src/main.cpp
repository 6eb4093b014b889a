// The application binary: the options, then the start-up sequence, then the event loop.
#include "ui/my_app.h"
#include "zapusk.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>

namespace {
// Help and the version are answered without opening the window system, so they work without a
// display (over SSH, in a package check).
bool lysheTekst(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}
}  // namespace

int main(int argc, char* argv[]) {
    if (lysheTekst(argc, argv)) {
        QCoreApplication app(argc, argv);
        pidgotuvatyZastosunok(app);
        return rozberyParametry(app.arguments()) ? 0 : 2;  // prints and ends the process
    }
    QGuiApplication app(argc, argv);
    pidgotuvatyZastosunok(app);
    const std::optional<ParametryZapusku> parametry = rozberyParametry(app.arguments());
    if (!parametry) return 2;
    const std::unique_ptr<MyApp> root = zapustytyZastosunok(*parametry);
    if (!root) return 1;
    return app.exec();
}
