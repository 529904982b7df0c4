/*
 * Gathers a target's corpus by walking its folder once and copying each entry's bytes into a
 * string.
 */
#include "tests/support/FuzzCorpusFile.h"

#include <fstream>
#include <sstream>

namespace testing_support {

std::vector<FuzzCorpusFile> ReadFuzzCorpus(std::string_view target) {
    const std::filesystem::path folder =
        std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus" / target;
    std::vector<FuzzCorpusFile> corpus;
    // A missing folder makes the iterator throw, so a misspelt target cannot pass as an empty
    // corpus.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        corpus.push_back({entry.path(), text.str()});
    }
    return corpus;
}

}  // namespace testing_support
