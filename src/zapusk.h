#pragma once
// Command-line options of the application binary, for development and checks.
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

struct ParametryZapusku {
    bool windowed = false;          // a normal window instead of full screen
    std::optional<QSize> size;      // window size
    QString route;                  // start on this route
    QString screenshot;             // write the settled first screen to this PNG and exit
    QString service;                // the web service host
};

// Parses the options; on an error returns none after printing it.
std::optional<ParametryZapusku> rozberyParametry(const QStringList& arguments);
