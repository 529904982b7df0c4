#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/SceneLoaderFuzzTypes.h"

namespace {

std::filesystem::path CorpusFolder() {
    return std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/scene_loader";
}

// Every input the fuzz target keeps, through the same check the fuzzer makes: a failed load
// leaves nothing behind, a successful one writes text that loads and writes back the same.
TEST(FuzzCorpusReplayTest, EveryCorpusFileHoldsTheLoaderChecks) {
    scenefile::TypeRegistry registry;
    scene_fuzz::RegisterFuzzTypes(registry);
    int files = 0;
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder())) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        EXPECT_EQ(scene_fuzz::CheckSceneText(registry, text.str()), "") << entry.path();

        engine::Scene scene;
        scene_fuzz::QuietLog quiet;
        loaded += scenefile::SceneLoader(registry).Load(scene, text.str()).Ok() ? 1 : 0;
        ++files;
    }
    // The corpus covers both roads.
    EXPECT_GT(files, loaded);
    EXPECT_GT(loaded, 0);
}

}  // namespace
