// Start-up: the steps run strictly in this order, each after the previous one.
#include "zapusk.h"
#include "zapusk_pereglyad.h"

#include "dani/books_repository.h"
#include "dani/istoriya.h"
#include "dani/pakety.h"
#include "dani/rezultaty.h"
#include "dani/shov.h"
#include "gra/vymir_ruhu.h"
#include "platform/encrypted_store.h"
#include "platform/http_client.h"
#include "assets/aktyvy.h"
#include "platform/opcii.h"
#include "platform/platformy.h"
#include "platform/wake_lock.h"
#include "platform/yarlyk.h"
#include "ui/ekrany/igor/ekran_igor_stan.h"
#include "ui/my_app.h"
#include "ui/pislya_pershogo_kadru.h"
#include "svg/qml/spilni_zobrazhennya.h"
#include "zvuk/mp3_check.h"
#include "zvuk/progravachi.h"
#include "zamir/kadry.h"
#include "zamir/zamir.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <QtDebug>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <memory>
#include <utility>

Q_IMPORT_QML_PLUGIN(BrinzolaPlugin)

namespace {

// Step 3: landscape full screen and the display kept awake. The desktop has no orientation to
// lock; the window opens full screen unless asked for a normal one.
void ustanovyEkran() { uvimknySvitlo(); }

void pokazatyVikno(QQuickWindow* window, const ParametryZapusku& parametry) {
    if (parametry.size) window->resize(*parametry.size);
    if (parametry.windowed) {
        if (!parametry.size) window->resize(1366, 768);
        window->show();
    } else {
        window->showFullScreen();
    }
}

// Shows the window once the catalogue has its first answer (its cards or the reason there are
// none), so that the first frame already holds them instead of an empty grid followed by a second
// frame; a catalogue that takes longer shows empty first, after `chekaty`. The first frame holds
// the event loop until it is on screen, so a window shown at once would also put off the request
// itself. Another first screen (a route, a preview) shows at once.
void pokazatyKolyGotove(QQuickWindow* window, const ParametryZapusku& parametry) {
    constexpr int chekaty = 400;
    auto* katalog = window->findChild<EkranIgorStan*>(QStringLiteral("katalog"));
    if (!katalog || !parametry.route.isEmpty() || !parametry.paket.isEmpty()) {
        pokazatyVikno(window, parametry);
        return;
    }
    auto pokazaty = [window, parametry] {
        if (!window->isVisible()) pokazatyVikno(window, parametry);
    };
    QObject::connect(katalog, &EkranIgorStan::vidpovid, window, pokazaty, Qt::SingleShotConnection);
    QTimer::singleShot(chekaty, window, pokazaty);
}

// Writes the window to a PNG once the first screen has settled, then ends the process.
void zrobytyZnimok(QQuickWindow* window, const QString& file) {
    auto* timer = new QTimer(window);
    timer->setSingleShot(true);
    const int delay = qEnvironmentVariableIntValue("BRINZOLA_SCREENSHOT_DELAY_MS");
    timer->setInterval(delay > 0 ? delay : 1500);
    QObject::connect(timer, &QTimer::timeout, window, [window, file, timer] {
        // A page still sliding in (its animation steps with the frames, which a slow machine draws
        // late) is no settled screen: look again a little later.
        const auto* navigator = window->findChild<QQuickItem*>(QStringLiteral("navigator"));
        if (navigator && navigator->property("busy").toBool()) {
            timer->start(100);
            return;
        }
        const QImage image = window->grabWindow();
        const bool ok = !image.isNull() && image.save(file, "PNG");
        if (!ok) qWarning().noquote() << "screenshot: cannot write" << file;
        QCoreApplication::exit(ok ? 0 : 1);
    });
    QObject::connect(window, &QQuickWindow::frameSwapped, timer, qOverload<>(&QTimer::start),
                     Qt::SingleShotConnection);
}

// With BRINZOLA_ZAMIR set: the first frame that shows the catalogue's cards.
void zamirytyKatalog(QQuickWindow* window) {
    auto* katalog = window->findChild<EkranIgorStan*>(QStringLiteral("katalog"));
    if (!katalog) return;
    KartyModel* karty = katalog->karty();
    auto zyednannya = std::make_shared<QMetaObject::Connection>();
    auto yakshoPokazani = [window, karty, zyednannya] {
        if (karty->rowCount() == 0) return;
        QObject::disconnect(*zyednannya);
        zamir::naNastupnomuKadri(window, QStringLiteral("katalog"));
    };
    *zyednannya = QObject::connect(karty, &QAbstractItemModel::modelReset, window, yakshoPokazani);
    yakshoPokazani();
}

// Runs `diya` once, on this thread, after the window's first frame is on screen, or after a few
// seconds when no frame comes (a window that is never exposed).
void poPershomuKadri(QQuickWindow* window, std::function<void()> diya) {
    auto zrobyty = std::make_shared<std::function<void()>>(std::move(diya));
    auto odynRaz = [zrobyty] {
        if (*zrobyty) std::exchange(*zrobyty, nullptr)();
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, window, odynRaz,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(3000, window, odynRaz);
}

}  // namespace

void pidgotuvatyZastosunok(QCoreApplication& app) {
    app.setApplicationName("brinzola");
    app.setApplicationVersion(BRINZOLA_VERSION);
    // The desktop finds the window's entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRINZOLA_APP_ID));
}

std::unique_ptr<MyApp> zapustytyZastosunok(const ParametryZapusku& parametry) {
    // A preview keeps nothing and asks no service: its folders are temporary, its host is none.
    const bool pereglyad = !parametry.paket.isEmpty();
    if (pereglyad) pidgotuvatyPereglyad(parametry.paket);

    // Step 1: the platform services and the desktop shortcut (the toolkit is up already).
    zareiestruvatyPlatformy({
        {"application directories", [] {
             for (auto location : {QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation,
                                   QStandardPaths::AppDataLocation})
                 if (!QDir().mkpath(QStandardPaths::writableLocation(location)))
                     throw std::runtime_error("cannot create " +
                                              QStandardPaths::writableLocation(location).toStdString());
         }},
    });
    // A shortcut that cannot be written (no desktop folder, no shell) never stops the start.
    try {
        if (!pereglyad) stvoryYarlyk("Brinzola");
    } catch (const std::exception& error) {
        qWarning().noquote() << "shortcut:" << error.what();
    }

    // Step 2: the service layer, and the results map from the encrypted store.
    static EncryptedStore sejf(EncryptedStore::defaultFolder());
    static HttpClient http;
    // Requests still on their way end with the application, while the objects that wait for
    // them (which live as long as the process) are all still there.
    qAddPostRoutine([] { http.zupynytyVse(); });
    static EncryptedStore klyuchKopiy(tekaKlyuchaKopiy());
    static Shov keeper(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), http, klyuchNazvKopiy(klyuchKopiy));
    setShov(&keeper);
    static BooksRepository repository(pereglyad ? QString() : parametry.service, sejf, keeper);
    setBooksRepository(&repository);
    static ResultsMap results = repository.daiRezultaty();
    setStore(&results);
    static Istoriya history(sejf);
    setIstoriya(&history);
    // What an install, update or deletion cut short left below the packages folder.
    prybratyPerervane(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));

    // Step 3.
    ustanovyEkran();

    // Step 4: the settings store.
    static Opcii settings(Opcii::defaultFilePath());
    setOpcii(&settings);

    // Step 5: the five shared images.
    aktyvy::zareiestruvaty();
    z4ytatySpilniZobrazhennya();

    // Steps 6 and 7: the root, shown. What its first frame does not show waits for that frame.
    pislyaPershogoKadru().zakryty();
    auto root = std::make_unique<MyApp>();
    if (!parametry.route.isEmpty()) root->router().openRoute(parametry.route);
    if (!root->run()) return nullptr;
    QQuickWindow* window = root->window();
    poPershomuKadri(window, [] { pislyaPershogoKadru().vidkryty(); });
    pokazatyKolyGotove(window, parametry);
    if (!parametry.screenshot.isEmpty()) zrobytyZnimok(window, parametry.screenshot);
    if (zamir::uvimkneno()) zamirytyKatalog(window);
    if (kadry::uvimkneno()) setSposterihachRuhu({kadry::pochatokRuhu, kadry::kinecRuhu});

    // Step 8: the narration and effects players. They are made the first time a sound is asked
    // for, or else a second after the first frame is on screen, together with the MP3 check:
    // nothing needs them for the first screen, and loading the sound libraries would hold back
    // the frames that show it.
    stvorytyProgravachiZaPotreby();
    poPershomuKadri(window, [window] {
        QTimer::singleShot(1000, window, [] {
            perevirytyMp3();
            progravachOzvuchen();  // makes the players, unless a sound has made them already
        });
    });
    return root;
}
