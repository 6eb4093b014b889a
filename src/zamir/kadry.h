#pragma once
// Frame times of drags for the benchmarks (bench/kadry). With BRINZOLA_KADRY=<file>, every frame
// that shows a dragged scene object appends one line to the file:
//   kadr <ms> perebudova <ms>
// the first from the moment the first pointer move the frame shows reached the template to the
// frame's swap, the second what the template spent on the moves the frame shows (changing and
// rebuilding the scene).
namespace kadry {

bool uvimkneno();

// Lives while a template handles one pointer move of a drag.
class Ruh {
public:
    Ruh();
    ~Ruh();
    Ruh(const Ruh&) = delete;
    Ruh& operator=(const Ruh&) = delete;

private:
    long long start = -1;  // ns on the monotonic clock; -1 when not logging
};

}  // namespace kadry
