// libFuzzer entry for the recording loader: arbitrary bytes as a recording file. Build with
// the fuzz preset and run:
//     build/fuzz/fuzz/recording_loader_fuzz -dict=fuzz/recording_loader.dict \
//         fuzz/corpus/recording_loader

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/RecordingLoaderFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static scenefile::TypeRegistry registry;
    static const bool registered = (recording_fuzz::RegisterFuzzTypes(registry), true);
    (void)registered;
    const std::string problem = recording_fuzz::CheckRecordingText(
        registry, std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
