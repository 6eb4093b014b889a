#pragma once
// Frame times of drags for the benchmarks (bench/kadry). With BRINZOLA_KADRY=<file>, every frame
// that shows a dragged scene object appends one line to the file:
//   kadr <ms> perebudova <ms>
// the first from the moment the first pointer move the frame shows reached the template to the
// frame's swap, the second what the template spent on the moves the frame shows (changing and
// rebuilding the scene).
namespace kadry {

bool uvimkneno();

// A template started handling one pointer move of a drag, and finished it (start-up hands these
// to the drag templates when logging is on).
void pochatokRuhu();
void kinecRuhu();

}  // namespace kadry
