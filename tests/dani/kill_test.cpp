// Killed at any moment, the application loses nothing: a writer (dani_kill_child) saves round after
// round to the results, the settings, the catalogue copy and an installed package, and is killed
// with SIGKILL at random moments, over and over. After every kill each store opens as the
// application opens it and holds a whole round, never older than the last round the writer
// finished, nor torn. BRINZOLA_KILLS sets the number of kills (150 by default).
#include "dani/pakety.h"
#include "kill_rounds.h"
#include "test_device.h"
#include "test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
QString childBinary() { return QCoreApplication::applicationDirPath() + "/dani_kill_child"; }

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The rounds a store may hold after a kill: from the last finished one to the last begun.
struct Rounds {
    qint64 finished = 0;
    qint64 begun = 0;
    bool holds(qint64 n) const { return n >= finished && n <= begun; }
};

class KillAtAnyPoint : public testing::Test {
protected:
    // Every store as the next start of the application opens it.
    void expectWholeRounds(const Rounds& r) {
        prybratyPerervane(folder.path() + "/cache");
        {
            Device device(folder.path(), "http://127.0.0.1:9");
            for (const QString& name : QDir(folder.path() + "/sejf").entryList(QDir::Files))
                EXPECT_FALSE(name.contains("damaged")) << "the results were kept aside as unreadable: " << name.toStdString();
            // The history: whole records of rounds in their order, up to one of the rounds that
            // may be the last (a round cut short before its record leaves a gap).
            Istoriya history(device.sejf, killrounds::history);
            const QList<ZapysIstorii>& records = history.zapysy();
            if (r.finished > 0) {
                ASSERT_FALSE(records.isEmpty()) << "the history is gone";
                EXPECT_TRUE(r.holds(records.last().zavdannya)) << "history ends at round " << records.last().zavdannya;
            }
            for (qsizetype i = 0; i < records.size(); ++i) {
                EXPECT_EQ(records[i], killrounds::zapys(records[i].zavdannya)) << "history record " << i << " is torn";
                if (i > 0) EXPECT_GT(records[i].zavdannya, records[i - 1].zavdannya) << "history record " << i;
            }
            qint64 previous = r.begun;
            for (int task = 1; task <= killrounds::tasks; ++task) {
                const qint64 n = device.results.value(klyu4(killrounds::kod, task)).value_or("0").toLongLong();
                EXPECT_TRUE(r.holds(n) && n <= previous) << "results of task " << task << ": " << n;
                previous = n;
            }
            const QString copy = device.shov.diskCopyPath(url);
            const auto answer = nlohmann::ordered_json::parse(readAll(copy).toStdString(), nullptr, false);
            if (r.finished > 0) {
                ASSERT_TRUE(answer.is_object()) << "the catalogue copy is torn";
                const qint64 n = answer.value("n", qint64(-1));
                EXPECT_TRUE(r.holds(n)) << "catalogue copy of round " << n;
                EXPECT_EQ(readAll(copy), killrounds::katalog(n));
            }
        }
        Opcii settings(folder.path() + "/opcii.json");
        const qint64 a = settings.getInt(killrounds::settingA).value_or(0);
        const qint64 b = settings.getString(killrounds::settingB).value_or("0").toLongLong();
        EXPECT_TRUE(r.holds(a) && r.holds(b) && b <= a) << "settings " << a << " " << b;

        const QString kod = QString::number(killrounds::kod);
        const QString cache = folder.path() + "/cache";
        if (r.finished == 0 && !perevirUstanovku(cache, kod)) return;
        ASSERT_TRUE(perevirUstanovku(cache, kod)) << "the package is gone";
        const auto versia = qint64(vstanovlenaVersia(cache, kod));
        EXPECT_TRUE(r.holds(versia)) << "package version " << versia;
        for (const ZipEntry& entry : killrounds::package(versia))
            EXPECT_EQ(readAll(cache + "/igry/" + kod + "/" + entry.name), entry.data) << entry.name.toStdString();
        EXPECT_EQ(QDir(cache + "/igry").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({kod}));
    }

    // The writer's own temporary files go in a folder of the test's: a killed writer cannot remove them.
    QProcessEnvironment childEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", childTemporary.path());
        return environment;
    }

    QTemporaryDir folder;
    QTemporaryDir childTemporary;
    const quint16 port = freePort();
    const QString url = "http://127.0.0.1:" + QString::number(port) + killrounds::katalogPath;
};

TEST_F(KillAtAnyPoint, EveryStoreHoldsAWholeRoundAfterEachKill) {
    const int kills = qEnvironmentVariableIsSet("BRINZOLA_KILLS") ? qEnvironmentVariableIntValue("BRINZOLA_KILLS") : 150;
    QRandomGenerator random(QRandomGenerator::global()->generate());
    Rounds rounds;
    qint64 roundMs = 50;  // how long a round takes, as last seen
    int afterARound = 0;
    for (int kill = 0; kill < kills && !HasFatalFailure(); ++kill) {
        QProcess child;
        child.setProcessEnvironment(childEnvironment());
        const qint64 first = rounds.begun + 1;
        child.start(childBinary(), {folder.path(), QString::number(first), QString::number(port)});
        ASSERT_TRUE(child.waitForStarted()) << childBinary().toStdString();
        // Half the kills come while the writer starts; the others once it has finished a round.
        QElapsedTimer sinceRound;
        if (random.bounded(2) == 1 && child.waitForReadyRead(60000)) {
            sinceRound.start();
            QThread::msleep(random.bounded(quint32(3 * roundMs + 1)));
        } else {
            QThread::msleep(random.bounded(300));
        }
        child.kill();
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the writer ended by itself: " << child.readAllStandardError().toStdString();
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        qint64 last = 0;
        for (const QByteArray& line : lines)
            if (!line.isEmpty()) last = line.toLongLong();
        if (last >= first) {
            if (sinceRound.isValid() && last > first) roundMs = std::max<qint64>(1, sinceRound.elapsed() / (last - first));
            rounds.finished = last;
            ++afterARound;
        }
        // This writer may have begun the round after its last finished one, or its first.
        rounds.begun = last >= first ? last + 1 : first;
        expectWholeRounds(rounds);
    }
    EXPECT_GT(rounds.finished, 0) << "no round was ever finished";
    std::printf("%d kills, %d of them after a whole round, %lld rounds finished, a round takes about %lld ms\n", kills,
                afterARound, static_cast<long long>(rounds.finished), static_cast<long long>(roundMs));
}
}  // namespace
