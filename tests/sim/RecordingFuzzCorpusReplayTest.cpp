// Every input kept in the recording-loader fuzz target's corpus, through the same check the
// fuzzer makes on each.

#include <gtest/gtest.h>

#include "fuzz/RecordingLoaderFuzzCheck.h"
#include "tests/support/FuzzCorpusFile.h"

namespace {

TEST(RecordingFuzzCorpus, EveryFileHoldsTheLoadersContract) {
    scenefile::TypeRegistry registry;
    recording_fuzz::RegisterFuzzTypes(registry);
    const auto corpus = testing_support::ReadFuzzCorpus("recording_loader");
    std::size_t loaded = 0;
    for (const testing_support::FuzzCorpusFile& file : corpus) {
        EXPECT_EQ(recording_fuzz::CheckRecordingText(registry, file.text), "") << file.path;
        sim::FileErrors errors;
        loaded += sim::RecordingLoader(&registry).Load(file.text, "f.json", errors) ? 1 : 0;
    }
    // Good recordings and bad ones both.
    EXPECT_GT(corpus.size(), loaded);
    EXPECT_GT(loaded, 0u);
}

}  // namespace
