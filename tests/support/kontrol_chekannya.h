#pragma once
// Positive controls for checks that something does NOT happen. Waiting a fixed time proves
// nothing on a busy machine: the unwanted event may simply come late. These waits end on a later
// event that the unwanted one would have preceded.
class QAbstractAnimation;

namespace kontrol {
// Waits on the event loop until a precise timer started now with `ms` fires. Qt fires due timers
// in the order they fall due, so every timer of the code under test that was due earlier (a
// coarse timer may slip by 5 % of its interval) has fired by then.
void zhdatyTaimera(int ms);

// Waits until a control animation started now has run `ms` of its own time. Animations share one
// driver, so a clock of the code under test that was running would have advanced as far.
void zhdatyAnimacii(int ms);
}  // namespace kontrol
