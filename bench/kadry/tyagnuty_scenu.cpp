// Drags a scene object across the stage in the real application, for the frame times it logs
// (BRINZOLA_KADRY): the application starts as itself, opens the collection from the catalogue,
// the topic and the drag-and-drop task, and the object of the task's first step is pressed and
// moved to and fro across the stage, one pointer move per shown frame, then let go where it was
// taken (so nothing is judged).
//   tyagnuty_scenu --service URL [--kroky N] [--zbirnyk K] [--tema T] [--zadacha Z]
// prints "kadry: <moves> moves, <frames> frames" at the end.
#include "gra/ekran_gry.h"
#include "ui/my_app.h"
#include "zapusk.h"
#include "zhurnal.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTest>

#include <cmath>
#include <cstdio>

using namespace zhurnal;

namespace {

// Where the pointer is after `i` of `kroky` moves: from the start to the stage's right edge,
// across to its left edge and back to the start, with a slow wave up and down.
QPointF tochka(QPointF start, QSizeF stage, int i, int kroky) {
    const double t = double(i) / kroky;  // 0..1
    const double left = stage.width() * 0.05, right = stage.width() * 0.95;
    const double span = (right - start.x()) + (right - left) + (start.x() - left);
    double d = t * span;
    double x;
    if (d < right - start.x()) {
        x = start.x() + d;
    } else if ((d -= right - start.x()) < right - left) {
        x = right - d;
    } else {
        x = left + (d - (right - left));
    }
    const double y = start.y() + std::sin(t * 6.283185307179586) * stage.height() * 0.2;
    return {x, y};
}

int tyagnuty(const Ruky& ruky, int kroky) {
    QQuickItem* screen = ekranGry(ruky);
    auto* gra = screen ? screen->findChild<EkranGry*>(QStringLiteral("gryLogika")) : nullptr;
    if (!gra) return 1;
    std::optional<QPointF> start;
    ruky.chekaty([&] {
        const Scena s{ruky.item(QStringLiteral("scena"), screen), gra->shablon()};
        const auto krok = s.shablon ? s.shablon->nastupnyiKrok() : std::nullopt;
        start = krok ? s.tsentr(krok->tsil) : std::nullopt;
        return start.has_value();
    });
    if (!start) {
        std::fprintf(stderr, "tyagnuty_scenu: no object to drag\n");
        return 1;
    }
    ruky.spokii();
    QQuickWindow* window = ruky.window;
    int kadry = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&kadry] { ++kadry; }, Qt::QueuedConnection);
    QTest::mousePress(window, Qt::LeftButton, {}, start->toPoint());
    for (int i = 1; i <= kroky; ++i) {
        const int before = kadry;
        QTest::mouseMove(window, tochka(*start, window->size(), i, kroky).toPoint());
        // The next move once the frame that shows this one is on the screen.
        QTest::qWaitFor([&] { return kadry > before; }, 1000);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, start->toPoint());
    std::printf("kadry: %d moves, %d frames\n", kroky, kadry);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    pidgotuvatyZastosunok(app);
    QCommandLineParser parser;
    const QCommandLineOption service("service", "The web service host.", "URL");
    const QCommandLineOption kroky("kroky", "Pointer moves of the drag.", "N", "300");
    const QCommandLineOption zbirnyk("zbirnyk", "The collection's code.", "K", "101");
    const QCommandLineOption tema("tema", "The topic's index.", "T", "1");
    const QCommandLineOption zadacha("zadacha", "The task's index in its topic.", "Z", "0");
    parser.addOptions({service, kroky, zbirnyk, tema, zadacha});
    parser.process(app);

    ParametryZapusku parametry;
    parametry.windowed = true;
    parametry.size = QSize(1366, 768);
    parametry.service = parser.value(service);
    const std::unique_ptr<MyApp> root = zapustytyZastosunok(parametry);
    if (!root || !QTest::qWaitForWindowExposed(root->window())) return 1;
    const Ruky ruky{root->window()};
    if (!vidkrytyZadachu(ruky, parser.value(zbirnyk).toInt(), parser.value(tema).toInt(),
                         parser.value(zadacha).toInt())) {
        std::fprintf(stderr, "tyagnuty_scenu: the task did not open\n");
        return 1;
    }
    return tyagnuty(ruky, parser.value(kroky).toInt());
}
