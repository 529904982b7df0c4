// Every input kept in the recording-loader fuzz target's corpus, through the same check the
// fuzzer makes on each.

#include <gtest/gtest.h>

#include "fuzz/RecordingLoaderFuzzCheck.h"
#include "tests/support/FuzzCorpus.h"

namespace {

TEST(RecordingFuzzCorpus, EveryFileHoldsTheLoadersContract) {
    scenefile::TypeRegistry registry;
    recording_fuzz::RegisterFuzzTypes(registry);
    int files = 0;
    int loaded = 0;
    for (const test_support::CorpusFile& file : test_support::FuzzCorpus("recording_loader")) {
        EXPECT_EQ(recording_fuzz::CheckRecordingText(registry, file.text), "") << file.path;
        sim::FileErrors errors;
        loaded += sim::RecordingLoader(&registry).Load(file.text, "f.json", errors) ? 1 : 0;
        ++files;
    }
    // Good recordings and bad ones both.
    EXPECT_GT(files, loaded);
    EXPECT_GT(loaded, 0);
}

}  // namespace
