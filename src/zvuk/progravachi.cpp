#include "progravachi.h"

#include "qt_audio_backend.h"

namespace {
Progravach* ozvuchenPlayer = nullptr;
Progravach* zvukivPlayer = nullptr;
}  // namespace

Progravach* progravachOzvuchen() { return ozvuchenPlayer; }
Progravach* progravachZvukiv() { return zvukivPlayer; }

void setProgravachi(Progravach* ozvuchen, Progravach* zvukiv) {
    ozvuchenPlayer = ozvuchen;
    zvukivPlayer = zvukiv;
}

void stvorytyProgravachi(AudioBackend& backend) {
    auto ozvuchen = Progravach::daiObject(backend);
    auto zvukiv = Progravach::daiObject(backend);
    if (!ozvuchen || !zvukiv)
        return;
    // Owned by the application for the whole run, never released.
    setProgravachi(ozvuchen.release(), zvukiv.release());
}

void stvorytyProgravachi() {
    static QtAudioBackend backend;
    stvorytyProgravachi(backend);
}
