#pragma once
// One fuzzing input for the SVG engine: the bytes are read as an SVG document (parsed, cloned,
// resolved, measured) and as attribute values (path data, colours, transforms, numbers).
#include <cstddef>
#include <cstdint>

int fuzzSvgInput(const std::uint8_t* data, std::size_t size);
