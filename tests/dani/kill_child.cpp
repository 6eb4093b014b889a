// The writer the kill test kills: in a folder FOLDER, round after round from N on, it saves round n
// to every store of the application through the application's own code: n as a record of the
// history of played tasks, as the results of five tasks (each saved on its own, as finished tasks are), as two settings, as the catalogue
// copy (a fresh answer of a local server) and as the version of an installed package (an update).
// After each whole round it prints n on a line of its own. Its server listens on PORT, so that the
// copy's address is the same for every writer.
//   dani_kill_child FOLDER N PORT
#include "dani/pakety.h"
#include "kill_rounds.h"
#include "test_device.h"
#include "zbiinyi_server.h"
#include "zip_maker.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    ZbiinyiServer server(quint16(QByteArray(argv[3]).toUInt()));
    Device device(folder, server.url());
    Opcii settings(folder + "/opcii.json");
    setOpcii(&settings);
    Istoriya history(device.sejf, killrounds::history);
    for (qint64 n = QByteArray(argv[2]).toLongLong();; ++n) {
        history.dodaty(killrounds::zapys(n));
        for (int task = 1; task <= killrounds::tasks; ++task) opcii_setInt(klyu4(killrounds::kod, task), int(n));
        settings.setInt(killrounds::settingA, int(n));
        settings.setString(killrounds::settingB, QString::number(n));
        server.setAnswer(killrounds::katalogPath, {200, killrounds::katalog(n)});
        wait(device.shov.dai(server.url() + killrounds::katalogPath));
        ArgumentyUstanovky update;
        update.kod = QString::number(killrounds::kod);
        update.cacheDir = device.cacheDir;
        update.arxiv = zipBytes(killrounds::package(n));
        update.versia = double(n);
        if (!zapustyOnovlennya(update).result()) return 3;
        std::printf("%lld\n", n);
        std::fflush(stdout);
    }
}
