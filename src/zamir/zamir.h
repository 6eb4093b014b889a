#pragma once
// Start-up measurements for the benchmarks (bench/startup). With BRINZOLA_ZAMIR set, a moment
// worth measuring prints one line on standard output once the window has swapped the frame that
// shows it:
//   zamir: <name> <ms since the process started> ms, boottime <ns> ns
// The kernel keeps the process's start in ticks of 10 ms; a launcher that notes CLOCK_BOOTTIME
// just before it starts the process measures finer from the boottime.
#include <QString>

class QQuickWindow;

namespace zamir {

bool uvimkneno();

// The line for the first frame the window swaps after its scene, as it is now, has been
// synchronised; the window is asked for that frame.
void naNastupnomuKadri(QQuickWindow* window, const QString& nazva);

}  // namespace zamir
