#pragma once
// The marking rule of a finished task.
#include <functional>

// Sends an improved mark to the service (the application's catalogue repository); not awaited.
using VidpravkaOcinky = std::function<void(int kod, int zavdannya, int ocinka)>;

// Finishing a task (the task screen, when the last variant is done): the new mark from the
// mistakes of this run; an improvement on the stored mark is sent at once through `vidpravyty`
// (none: the next account check carries it); the stored value becomes (runs at the task's start
// + 1) × 10 + the better mark. Returns the kept mark.
int zavershyZavdannya(int kod, int zavdannya, int pomylky, int sprobyNaPochatku, const VidpravkaOcinky& vidpravyty);
