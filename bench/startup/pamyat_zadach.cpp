// Resident memory of the application over played tasks: the real start-up and QML, driven with
// the pointer like the journey (tests/journey). Each round opens a collection from the catalogue,
// plays one task to its mark with correct taps and drags, and goes back to the catalogue; the
// memory is read once the catalogue shows and after every round, each time after the screens
// have settled and the JavaScript garbage has been collected.
//   pamyat_zadach --service URL --pidgotuvaty   with the service up: signs the demo account in
//       (the catalogue's copy stays on disk) and installs the collection
//   pamyat_zadach --service URL [--raziv N] [--zbirnyk K] [--tema T] [--zadacha Z]
// prints "pamyat: katalog <resident memory>", then "pamyat: zadacha <round> <resident memory>" per
// round, the memory as "<VmRSS> kB (anon <kB>, file <kB>, shmem <kB>), heap <kB> kB".
#include "dani/books_repository.h"
#include "dani/pakety.h"
#include "gra/ekran_gry.h"
#include "ui/my_app.h"
#include "zapusk.h"
#include "zhurnal.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QStandardPaths>
#include <QTest>
#include <QQmlEngine>
#include <cstdio>
#include <malloc.h>

using namespace zhurnal;

namespace {

constexpr int zaspokoennyaMs = 2000;  // fades, deferred deletions and cover loads come to rest

// "<VmRSS> kB (anon <RssAnon>, file <RssFile>, shmem <RssShmem>), heap <kB>" of this process; the
// heap is what the program holds allocated, whatever the allocator keeps from the system besides.
QByteArray pamyat() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return "?";
    QHash<QByteArray, QByteArray> kb;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        kb[line.left(colon)] = line.mid(colon + 1).trimmed().split(' ').value(0);
    }
    const struct mallinfo2 heap = mallinfo2();
    return kb["VmRSS"] + " kB (anon " + kb["RssAnon"] + ", file " + kb["RssFile"] + ", shmem " + kb["RssShmem"] +
           "), heap " + QByteArray::number(qulonglong((heap.uordblks + heap.hblkhd) / 1024)) + " kB";
}

template <typename T>
bool dochekatysya(const QFuture<T>& future, int ms) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, ms);
}

struct Vodiy {
    Ruky ruky;

    // Correct taps and drags, step by step, until the menu shows the mark; an animation plays
    // by itself.
    bool zigraty() {
        QQuickItem* screen = ekranGry(ruky);
        auto* gra = screen ? screen->findChild<EkranGry*>(QStringLiteral("gryLogika")) : nullptr;
        if (!gra) return false;
        return ruky.chekaty([&] {
            if (gra->menuMark() >= 0 && ruky.item(QStringLiteral("prize"), screen)) return true;
            const Scena s{ruky.item(QStringLiteral("scena"), screen), gra->shablon()};
            const auto krok = s.shablon ? s.shablon->nastupnyiKrok() : std::nullopt;
            const auto tsil = krok ? s.tsentr(krok->tsil) : std::nullopt;
            const auto kudy = krok ? s.tsentr(krok->kudy) : std::nullopt;
            if (!tsil || !kudy) return false;
            const int version = s.shablon->versiyaObrazu();
            if (krok->tsil == krok->kudy) ruky.natysnuty(*tsil);
            else ruky.tyagnuty(*tsil, *kudy);
            ruky.chekaty([&] { return gra->menuMark() >= 0 || gra->shablon() != s.shablon ||
                                      s.shablon->versiyaObrazu() != version; }, 3000);
            return false;
        }, 180000);
    }

    bool doKatalogu() {
        ruky.natysnuty(ruky.chekatyNa(QStringLiteral("nazad"), kroku, ekranGry(ruky)));
        if (!ruky.chekaty([&] { return ekranGry(ruky) == nullptr && ruky.item(QStringLiteral("EkranTem")); })) return false;
        ruky.natysnuty(ruky.chekatyNa(QStringLiteral("nazad"), kroku, ruky.item(QStringLiteral("EkranTem"))));
        return ruky.chekaty([&] { return ruky.item(QStringLiteral("EkranTem")) == nullptr; });
    }

    // Pages that have left are gone, with what only the JavaScript garbage still held: what
    // stays is what the application keeps.
    void zaspokoitysya() const {
        ruky.spokii();
        QTest::qWait(zaspokoennyaMs);
        qmlEngine(ruky.window->contentItem())->collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(200);
    }
};

// The demo account signs in once the application's own first request has ended (its answer would
// otherwise write the guest's empty credentials over ours), and the collection is installed.
int pidgotuvaty(Vodiy& vodiy, int kod) {
    if (!vodiy.ruky.chekatyNa(QStringLiteral("formaDialog"))) return 1;
    const QFuture<std::optional<QString>> signIn = booksRepository().zapytaiZbirnyky(
        QStringLiteral("demo@brinzola.local"), qEnvironmentVariable("BRINZOLA_DEMO_PASSWORD", QStringLiteral("brinzola-demo")));
    if (!dochekatysya(signIn, kroku) || signIn.result()) {
        std::fprintf(stderr, "pamyat_zadach: the demo account did not sign in\n");
        return 1;
    }
    for (const ZbirnykPtr& z : booksRepository().zbirnyky()) {
        if (z->id != kod) continue;
        const QFuture<bool> install = zapustyRozpakovku({QString::number(kod),
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation), {}, booksRepository().paketPrefix(), z->versia, {}});
        if (dochekatysya(install, 120000) && install.result()) return 0;
    }
    std::fprintf(stderr, "pamyat_zadach: collection %d was not installed\n", kod);
    return 1;
}

int zigratyRaziv(Vodiy& vodiy, int raziv, int kod, int tema, int zadacha) {
    if (!katalog(vodiy.ruky, kod)) return 1;
    vodiy.zaspokoitysya();
    std::printf("pamyat: katalog %s\n", pamyat().constData());
    std::fflush(stdout);
    for (int round = 1; round <= raziv; ++round) {
        if (!vidkrytyZadachu(vodiy.ruky, kod, tema, zadacha) || !vodiy.zigraty() || !vodiy.doKatalogu()) {
            std::fprintf(stderr, "pamyat_zadach: round %d did not come through\n", round);
            return 1;
        }
        vodiy.zaspokoitysya();
        std::printf("pamyat: zadacha %d %s\n", round, pamyat().constData());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    pidgotuvatyZastosunok(app);
    QCommandLineParser parser;
    const QCommandLineOption service("service", "The web service host.", "URL");
    const QCommandLineOption pidgotuvannya("pidgotuvaty", "Sign in and install the collection, then end.");
    const QCommandLineOption raziv("raziv", "Rounds to play.", "N", "10");
    const QCommandLineOption zbirnyk("zbirnyk", "The collection's code.", "K", "101");
    const QCommandLineOption tema("tema", "The topic's index.", "T", "0");
    const QCommandLineOption zadacha("zadacha", "The task's index in its topic.", "Z", "2");
    parser.addOptions({service, pidgotuvannya, raziv, zbirnyk, tema, zadacha});
    parser.process(app);

    ParametryZapusku parametry;
    parametry.windowed = true;
    parametry.size = QSize(1366, 768);
    parametry.service = parser.value(service);
    const std::unique_ptr<MyApp> root = zapustytyZastosunok(parametry);
    if (!root || !QTest::qWaitForWindowExposed(root->window())) return 1;
    Vodiy vodiy{Ruky{root->window()}};
    const int kod = parser.value(zbirnyk).toInt();
    if (parser.isSet(pidgotuvannya)) return pidgotuvaty(vodiy, kod);
    return zigratyRaziv(vodiy, parser.value(raziv).toInt(), kod, parser.value(tema).toInt(), parser.value(zadacha).toInt());
}
