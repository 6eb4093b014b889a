/*
 * Each wait runs a local event loop, so timers and animations of the code under test go on
 * meanwhile.
 */
#include "kontrol_chekannya.h"

#include <QEventLoop>
#include <QTimer>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace kontrol {
void zhdatyTaimera(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void zhdatyAnimacii(int ms) {
    QVariantAnimation control;
    control.setStartValue(0.0);
    control.setEndValue(1.0);
    control.setDuration(ms);
    // Also the context of the timeout below: destroying the loop on return cancels it, so it
    // cannot fire into a later test.
    QEventLoop loop;
    QObject::connect(&control, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    // A driver that never ticks must fail the test, not hang it.
    QTimer::singleShot(60000, &loop, [&] {
        ADD_FAILURE() << "the animation driver did not run";
        loop.quit();
    });
    control.start();
    loop.exec();
}
}  // namespace kontrol
