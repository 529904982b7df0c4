#pragma once
// The inputs a fuzz target keeps in its corpus (fuzz/corpus/<target>), read for the tests that
// replay them through the same check the fuzzer makes, so what the fuzzer once found stays
// found.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct FuzzCorpusFile {
    std::filesystem::path path;
    std::string text;
};

// Every file of the named target's corpus, whole and as bytes.
std::vector<FuzzCorpusFile> ReadFuzzCorpus(std::string_view target);

}  // namespace testing_support
