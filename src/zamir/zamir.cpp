#include "zamir/zamir.h"

#include <QFile>
#include <QQuickWindow>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace zamir {

namespace {

qint64 boottimeNs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The process's start on the boottime clock: field 22 of /proc/self/stat, in clock ticks.
// The fields after the command name, which may hold spaces, are counted from its ")".
qint64 startProcesuNs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    constexpr int starttime = 22 - 3;  // fields 1 and 2 (pid, name) come before the ")"
    if (fields.size() <= starttime) return -1;
    return fields[starttime].toLongLong() * (1'000'000'000 / sysconf(_SC_CLK_TCK));
}

void nadrukuvaty(const QByteArray& nazva) {
    const qint64 now = boottimeNs();
    const qint64 start = startProcesuNs();
    std::printf("zamir: %s %lld ms, boottime %lld ns\n", nazva.constData(),
                start < 0 ? -1LL : (long long)((now - start) / 1'000'000), (long long)now);
    std::fflush(stdout);
}

}  // namespace

bool uvimkneno() { return qEnvironmentVariableIsSet("BRINZOLA_ZAMIR"); }

void naNastupnomuKadri(QQuickWindow* window, const QString& nazva) {
    // Both signals may come on the render thread; the line is printed right there, so a busy
    // event loop never delays it.
    constexpr auto odynRazTut = Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection);
    QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [window, nazva = nazva.toUtf8()] {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [nazva] { nadrukuvaty(nazva); }, odynRazTut);
    }, odynRazTut);
    window->update();
}

}  // namespace zamir
