// One libFuzzer target; VX_FUZZ_TARGET names the loader it feeds.
#include "FuzzEntries.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const VX::Fuzz::Target* target = VX::Fuzz::FindTarget(VX_FUZZ_TARGET);
    if (!target)
        __builtin_trap();
    target->entry(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
