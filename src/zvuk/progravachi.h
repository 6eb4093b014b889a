#pragma once
// The application's two players: narration (`progravachOzvuchen`) and effects
// (`progravachZvukiv`). Start-up has them made on the real backend the first time either is asked
// for; tests put in their own.
#include "progravach.h"

class AudioBackend;

Progravach* progravachOzvuchen();  // none until created (or asked for, once made on first need)
Progravach* progravachZvukiv();

// Creates both players on `backend` (kept for the whole run). A backend that cannot be
// initialised or refuses a player leaves them unset; nothing is thrown.
void stvorytyProgravachi(AudioBackend& backend);
// The same on Qt Multimedia.
void stvorytyProgravachi();
// From now on the first call to either accessor creates both on `backend`, unless players were
// set or created before. Loading the sound libraries takes tens of milliseconds, which start-up
// need not spend before the first screen is up.
void stvorytyProgravachiZaPotreby(AudioBackend& backend);
// The same on Qt Multimedia, as start-up does it.
void stvorytyProgravachiZaPotreby();

// Replaces the players (tests); the caller keeps ownership.
void setProgravachi(Progravach* ozvuchen, Progravach* zvukiv);
