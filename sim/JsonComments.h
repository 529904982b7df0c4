#pragma once
// Comments in the JSON-with-comments text of scene files, for commands that rewrite a file: the
// scene writer keeps no comments, so the block of comments before the document is carried over
// by hand and the ones inside it are counted, so the command can say they were dropped.

#include <cstddef>
#include <string>
#include <string_view>

namespace sim {

class JsonComments {
public:
    // The comments (and the blank lines between them) before the document's first value,
    // verbatim and ending in a line break; empty when the text starts with its value.
    static std::string Leading(std::string_view text);

    // The comments after that block: inside the document or after it.
    static std::size_t CountAfterLeading(std::string_view text);
};

}  // namespace sim
