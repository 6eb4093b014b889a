#include "zamir/kadry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QPointer>
#include <QQuickWindow>
#include <utility>

namespace kadry {

namespace {

struct Moment {
    qint64 pershyiRuh = -1;  // ns: the first move, or -1 for none
    qint64 perebudova = 0;   // ns spent on the moves
};

struct Zhurnal {
    qint64 ruhVid = -1;  // ns: the start of the move being handled, or -1 for none
    QFile file;
    QMutex mutex;
    Moment ruhy;    // moves handled since the last synchronisation
    Moment uKadri;  // moves synchronised into the frame being rendered
    QPointer<QQuickWindow> window;
};

Zhurnal& zhurnal() {
    static Zhurnal z;
    return z;
}

qint64 teper() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

// The scene as it is now goes into the frame being prepared (the GUI thread waits meanwhile).
void zsynkhronizovano() {
    Zhurnal& z = zhurnal();
    const QMutexLocker lock(&z.mutex);
    if (z.ruhy.pershyiRuh < 0) return;
    if (z.uKadri.pershyiRuh < 0) {
        z.uKadri = z.ruhy;
    } else {
        z.uKadri.perebudova += z.ruhy.perebudova;
    }
    z.ruhy = Moment();
}

// Frames are swapped on the render thread; the line is written right there.
void pokazano() {
    Zhurnal& z = zhurnal();
    const qint64 now = teper();
    const QMutexLocker lock(&z.mutex);
    if (z.uKadri.pershyiRuh < 0) return;
    z.file.write(QStringLiteral("kadr %1 perebudova %2\n")
                     .arg(double(now - z.uKadri.pershyiRuh) / 1e6, 0, 'f', 3)
                     .arg(double(z.uKadri.perebudova) / 1e6, 0, 'f', 3)
                     .toUtf8());
    z.file.flush();
    z.uKadri = Moment();
}

QQuickWindow* vikno() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible()) return quick;
    return nullptr;
}

}  // namespace

bool uvimkneno() {
    static const bool on = [] {
        const QString path = qEnvironmentVariable("BRINZOLA_KADRY");
        if (path.isEmpty()) return false;
        QFile& file = zhurnal().file;
        file.setFileName(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Append);
    }();
    return on;
}

void pochatokRuhu() { zhurnal().ruhVid = teper(); }

void kinecRuhu() {
    Zhurnal& z = zhurnal();
    const qint64 start = std::exchange(z.ruhVid, -1);
    if (start < 0) return;
    {
        const QMutexLocker lock(&z.mutex);
        if (z.ruhy.pershyiRuh < 0) z.ruhy.pershyiRuh = start;
        z.ruhy.perebudova += teper() - start;
    }
    if (!z.window) {
        z.window = vikno();
        if (z.window) {
            QObject::connect(z.window, &QQuickWindow::afterSynchronizing, z.window, zsynkhronizovano,
                             Qt::DirectConnection);
            QObject::connect(z.window, &QQuickWindow::frameSwapped, z.window, pokazano, Qt::DirectConnection);
        }
    }
}

}  // namespace kadry
