/*
 * Loads one target's corpus into memory, one item per directory entry, in the unspecified order
 * the iterator yields them.
 */
#include "tests/support/FuzzCorpus.h"

#include <fstream>
#include <sstream>

namespace test_support {

std::vector<CorpusFile> FuzzCorpus(const std::string& target) {
    // Resolved from this source file's compiled-in path, not from the corpus argument alone.
    const std::filesystem::path folder =
        std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus" / target;
    std::vector<CorpusFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        files.push_back(CorpusFile{entry.path(), std::move(text).str()});
    }
    return files;
}

}  // namespace test_support
