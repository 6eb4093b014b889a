/*
 * Holds callbacks back while the gate is closed and runs them through a single-shot signal
 * connection when it opens.
 */
#include "ui/pislya_pershogo_kadru.h"

#include <utility>

void PislyaPershogoKadru::zakryty() { zakryto = true; }

void PislyaPershogoKadru::vidkryty() {
    // The flag clears before the signal, so work added by a callback runs at once.
    if (!std::exchange(zakryto, false)) return;
    emit vidkryto();
}

void PislyaPershogoKadru::pislya(QObject* context, std::function<void()> diya) {
    if (!zakryto) {
        diya();
        return;
    }
    connect(this, &PislyaPershogoKadru::vidkryto, context, std::move(diya), Qt::SingleShotConnection);
}

PislyaPershogoKadru& pislyaPershogoKadru() {
    static PislyaPershogoKadru gate;
    return gate;
}
