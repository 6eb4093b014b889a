// The application binary: the options, then the start-up sequence, then the event loop.
#include "ui/my_app.h"
#include "zapusk.h"

#include <QGuiApplication>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    pidgotuvatyZastosunok(app);
    const std::optional<ParametryZapusku> parametry = rozberyParametry(app.arguments());
    if (!parametry) return 2;
    const std::unique_ptr<MyApp> root = zapustytyZastosunok(*parametry);
    if (!root) return 1;
    return app.exec();
}
