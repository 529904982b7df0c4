// Every input kept in the recording-loader fuzz target's corpus, through the same check the
// fuzzer makes on each.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/RecordingLoaderFuzzCheck.h"

namespace {

std::filesystem::path CorpusFolder() {
    return std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus/recording_loader";
}

TEST(RecordingFuzzCorpus, EveryFileHoldsTheLoadersContract) {
    scenefile::TypeRegistry registry;
    recording_fuzz::RegisterFuzzTypes(registry);
    int files = 0;
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder())) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        EXPECT_EQ(recording_fuzz::CheckRecordingText(registry, text.str()), "") << entry.path();
        sim::FileErrors errors;
        loaded += sim::RecordingLoader(&registry).Load(text.str(), "f.json", errors) ? 1 : 0;
        ++files;
    }
    // Good recordings and bad ones both.
    EXPECT_GT(files, loaded);
    EXPECT_GT(loaded, 0);
}

}  // namespace
