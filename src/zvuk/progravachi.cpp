/*
 * Holds the two player pointers and a backend waiting to be used; either accessor first makes both
 * players if a backend is waiting, and setting players directly cancels that.
 */
#include "progravachi.h"

#include "qt_audio_backend.h"

#include <utility>

namespace {
Progravach* ozvuchenPlayer = nullptr;
Progravach* zvukivPlayer = nullptr;
AudioBackend* backendZaPotreby = nullptr;

void stvorytyYakshchoTreba() {
    // Taking the pointer out before creating means one attempt per registered backend: after a
    // failure the accessors return null instead of trying again on every call.
    if (AudioBackend* backend = std::exchange(backendZaPotreby, nullptr))
        if (!ozvuchenPlayer && !zvukivPlayer) stvorytyProgravachi(*backend);
}

QtAudioBackend& qtBackend() {
    static QtAudioBackend backend;
    return backend;
}
}  // namespace

Progravach* progravachOzvuchen() {
    stvorytyYakshchoTreba();
    return ozvuchenPlayer;
}

Progravach* progravachZvukiv() {
    stvorytyYakshchoTreba();
    return zvukivPlayer;
}

void setProgravachi(Progravach* ozvuchen, Progravach* zvukiv) {
    backendZaPotreby = nullptr;
    ozvuchenPlayer = ozvuchen;
    zvukivPlayer = zvukiv;
}

void stvorytyProgravachiZaPotreby(AudioBackend& backend) { backendZaPotreby = &backend; }

void stvorytyProgravachi(AudioBackend& backend) {
    auto ozvuchen = Progravach::daiObject(backend);
    auto zvukiv = Progravach::daiObject(backend);
    // Both or neither: if one is missing, the other is destroyed with its unique_ptr.
    if (!ozvuchen || !zvukiv)
        return;
    // Owned by the application for the whole run, never released.
    setProgravachi(ozvuchen.release(), zvukiv.release());
}

void stvorytyProgravachi() { stvorytyProgravachi(qtBackend()); }

void stvorytyProgravachiZaPotreby() { stvorytyProgravachiZaPotreby(qtBackend()); }
