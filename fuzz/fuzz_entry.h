#pragma once
// One fuzzing input. Each entry library defines it: svg_fuzz_entry reads the bytes as an SVG
// document (parsed, cloned, resolved, measured) and as attribute values (path data, colours,
// transforms, numbers); svg_render_fuzz_entry parses, builds and paints the document.
#include <cstddef>
#include <cstdint>

int fuzzOneInput(const std::uint8_t* data, std::size_t size);
