#pragma once
// One fuzzing input. Each entry library defines it: svg_fuzz_entry reads the bytes as an SVG
// document (parsed, cloned, resolved, measured) and as attribute values (path data, colours,
// transforms, numbers); svg_render_fuzz_entry parses, builds and paints the document; the entries
// of downloaded data read a package description (opys_paketu), a scene (scena), a subtitle file
// (subtitry), a catalogue answer (katalog), and an account check answer or stored results
// (rezultaty). An entry aborts when a reader breaks its own promise (a refusal without a reason).
#include <cstddef>
#include <cstdint>

int fuzzOneInput(const std::uint8_t* data, std::size_t size);
