// libFuzzer entry for the scene loader: arbitrary bytes as a scene file. Build with the fuzz
// preset and run: build/fuzz/fuzz/scene_loader_fuzz fuzz/corpus/scene_loader

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/SceneLoaderFuzzTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static scenefile::TypeRegistry registry;
    static const bool registered = (scene_fuzz::RegisterFuzzTypes(registry), true);
    (void)registered;
    std::string problem = scene_fuzz::CheckSceneText(
        registry, std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
