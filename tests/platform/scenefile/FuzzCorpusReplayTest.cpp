#include <gtest/gtest.h>

#include "fuzz/SceneLoaderFuzzTypes.h"
#include "tests/support/FuzzCorpus.h"

namespace {

// Every input the fuzz target keeps, through the same check the fuzzer makes: a failed load
// leaves nothing behind and names real places, a successful one writes text that loads and
// writes back the same.
TEST(FuzzCorpusReplayTest, EveryCorpusFileHoldsTheLoaderChecks) {
    scenefile::TypeRegistry registry;
    scene_fuzz::RegisterFuzzTypes(registry);
    int files = 0;
    int loaded = 0;
    for (const test_support::CorpusFile& file : test_support::FuzzCorpus("scene_loader")) {
        EXPECT_EQ(scene_fuzz::CheckSceneText(registry, file.text), "") << file.path;
        engine::Scene scene;
        scene_fuzz::QuietLog quiet;
        loaded += scenefile::SceneLoader(registry).Load(scene, file.text).Ok() ? 1 : 0;
        ++files;
    }
    // The corpus covers both roads.
    EXPECT_GT(files, loaded);
    EXPECT_GT(loaded, 0);
}

}  // namespace
