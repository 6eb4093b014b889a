#pragma once
// Combining hash values of the render graph's structural hashes.
#include <cstddef>
#include <functional>

inline void hashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T>
inline void hashValue(std::size_t& seed, const T& value) {
    hashCombine(seed, std::hash<T>{}(value));
}
