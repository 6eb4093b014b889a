#pragma once
// The application's two players: narration (`progravachOzvuchen`) and effects
// (`progravachZvukiv`). Start-up creates them once on the real backend; tests put in their own.
#include "progravach.h"

class AudioBackend;

Progravach* progravachOzvuchen();  // none until created
Progravach* progravachZvukiv();

// Creates both players on `backend` (kept for the whole run). A backend that cannot be
// initialised or refuses a player leaves them unset; nothing is thrown.
void stvorytyProgravachi(AudioBackend& backend);
// The same on Qt Multimedia, as start-up does it.
void stvorytyProgravachi();

// Replaces the players (tests); the caller keeps ownership.
void setProgravachi(Progravach* ozvuchen, Progravach* zvukiv);
