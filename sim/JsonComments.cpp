#include "sim/JsonComments.h"

namespace sim {

namespace {

// Where the comment starting at `at` ends (one past it); `at` itself when no comment starts
// there. An unterminated block comment runs to the end of the text.
std::size_t CommentEnd(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || text[at] != '/') {
        return at;
    }
    if (text[at + 1] == '/') {
        const std::size_t end = text.find('\n', at);
        return end == std::string_view::npos ? text.size() : end;
    }
    if (text[at + 1] == '*') {
        const std::size_t end = text.find("*/", at + 2);
        return end == std::string_view::npos ? text.size() : end + 2;
    }
    return at;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end of the leading block: the start of the line of the first value.
std::size_t LeadingEnd(std::string_view text) {
    std::size_t at = 0;
    std::size_t lineStart = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            lineStart = at + 1;
            ++at;
        } else if (IsSpace(text[at])) {
            ++at;
        } else if (const std::size_t end = CommentEnd(text, at); end != at) {
            at = end;
        } else {
            return lineStart;
        }
    }
    return text.size();
}

}  // namespace

std::string JsonComments::Leading(std::string_view text) {
    std::string block(text.substr(0, LeadingEnd(text)));
    if (block.find('/') == std::string::npos) {
        return {};
    }
    if (!block.empty() && block.back() != '\n') {
        block += '\n';
    }
    return block;
}

std::size_t JsonComments::CountAfterLeading(std::string_view text) {
    std::size_t count = 0;
    bool inString = false;
    for (std::size_t at = LeadingEnd(text); at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\') {
                ++at;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (const std::size_t end = CommentEnd(text, at); end != at) {
            ++count;
            at = end - 1;
        }
    }
    return count;
}

}  // namespace sim
