#pragma once
// Command-line options of the application binary, for development and checks.
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class MyApp;
class QCoreApplication;

struct ParametryZapusku {
    bool windowed = false;          // a normal window instead of full screen
    std::optional<QSize> size;      // window size
    QString route;                  // start on this route
    QString screenshot;             // write the settled first screen to this PNG and exit
    QString service;                // the web service host
    QString paket;                  // preview this collection folder instead of the catalogue
};

// Parses the options; on an error returns none after printing it.
std::optional<ParametryZapusku> rozberyParametry(const QStringList& arguments);

// Names the application; before anything else reads the name.
void pidgotuvatyZastosunok(QCoreApplication& app);
// The start-up sequence after the toolkit is up: platform services, shortcut, results, settings,
// shared images, the root shown, the players. None when the root could not be shown.
std::unique_ptr<MyApp> zapustytyZastosunok(const ParametryZapusku& parametry);
