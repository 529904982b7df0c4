#include <gtest/gtest.h>

#include "fuzz/SceneLoaderFuzzTypes.h"
#include "tests/support/FuzzCorpusFile.h"

namespace {

// Every input the fuzz target keeps, through the same check the fuzzer makes: a failed load
// leaves nothing behind, a successful one writes text that loads and writes back the same.
TEST(FuzzCorpusReplayTest, EveryCorpusFileHoldsTheLoaderChecks) {
    scenefile::TypeRegistry registry;
    scene_fuzz::RegisterFuzzTypes(registry);
    const auto corpus = testing_support::ReadFuzzCorpus("scene_loader");
    std::size_t loaded = 0;
    for (const testing_support::FuzzCorpusFile& file : corpus) {
        EXPECT_EQ(scene_fuzz::CheckSceneText(registry, file.text), "") << file.path;

        engine::Scene scene;
        scene_fuzz::QuietLog quiet;
        loaded += scenefile::SceneLoader(registry).Load(scene, file.text).Ok() ? 1 : 0;
    }
    // The corpus covers both roads.
    EXPECT_GT(corpus.size(), loaded);
    EXPECT_GT(loaded, 0u);
}

}  // namespace
