/*
 * Turns the command line into a ParametryZapusku. The parser collects the options first, then the
 * package folder and window size are checked; a bad value prints a message to stderr and returns
 * nothing, so the caller must not start with it.
 */
#include "zapusk.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

std::optional<ParametryZapusku> rozberyParametry(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Brinzola: educational games for young school children");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption windowed("windowed", "Open a normal window instead of full screen.");
    const QCommandLineOption size("size", "Window size.", "WxH");
    const QCommandLineOption route("route", "Start on this route, e.g. /book/7.", "PATH");
    const QCommandLineOption screenshot("screenshot", "Write the settled first screen to FILE (PNG) and exit.", "FILE");
    // The last argument is the default, so the service is filled in even when the option is
    // absent.
    const QCommandLineOption service("service", "The web service host.", "URL", BRINZOLA_SERVICE_URL);
    const QCommandLineOption paket("package",
                                   "Preview the collection in DIR (its folder or its materials folder) without a service; "
                                   "its results are thrown away at exit.",
                                   "DIR");
    parser.addOptions({windowed, size, route, screenshot, service, paket});
    // process() ends the program itself for --help, --version and unknown options, so the code
    // below sees only a parsed line.
    parser.process(arguments);

    ParametryZapusku result;
    result.windowed = parser.isSet(windowed);
    result.route = parser.value(route);
    result.screenshot = parser.value(screenshot);
    result.service = parser.value(service);
    result.paket = parser.value(paket);
    // Tested only when the option was given, since its absence leaves an empty path that is no
    // folder either.
    if (parser.isSet(paket) && !QFileInfo(result.paket).isDir()) {
        std::fprintf(stderr, "brinzola: --package expects a folder, %s is none\n", qPrintable(result.paket));
        return std::nullopt;
    }
    if (parser.isSet(size)) {
        const auto match = QRegularExpression("^(\\d+)x(\\d+)$").match(parser.value(size));
        // toInt() gives 0 for a number too large for int, so this check rejects overflow as well
        // as a zero side such as 0x768.
        if (!match.hasMatch() || match.captured(1).toInt() <= 0 || match.captured(2).toInt() <= 0) {
            std::fprintf(stderr, "brinzola: --size expects WxH, e.g. 1366x768\n");
            return std::nullopt;
        }
        result.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return result;
}
