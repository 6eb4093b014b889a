// libFuzzer entry point for the SVG engine.
#include "svg_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzSvgInput(data, size);
}
