// libFuzzer entry point: hands each input to the fuzzing entry the target is linked with.
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzOneInput(data, size);
}
