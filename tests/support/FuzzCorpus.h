#pragma once
// The inputs a fuzz target keeps in fuzz/corpus/<target>/, for the tests that replay them
// through the target's own check.

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct CorpusFile {
    std::filesystem::path path;
    std::string text;
};

// Every file of the target's corpus folder, read whole.
std::vector<CorpusFile> FuzzCorpus(const std::string& target);

}  // namespace test_support
