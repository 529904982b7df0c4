#include "tovra/platform/scenefile/JsonDocumentParser.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "tovra/platform/scenefile/JsonValues.h"

namespace scenefile {

namespace {

using nlohmann::json;

// The parser reads the text one character at a time through this iterator, which remembers
// the last character read: when the parser reports a key or a bracket, that character places
// it in the text.
class TrackingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator(const char* at, const char** lastRead) : at_(at), lastRead_(lastRead) {}

    reference operator*() const {
        *lastRead_ = at_;
        return *at_;
    }
    TrackingIterator& operator++() {
        ++at_;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator before = *this;
        ++at_;
        return before;
    }
    bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const TrackingIterator& other) const { return at_ != other.at_; }

private:
    const char* at_;
    const char** lastRead_;
};

// nlohmann's text reads "[json.exception.parse_error.101] parse error at line 3, column 5:
// syntax error while parsing ..."; the place is reported in our own form, so keep the rest.
std::string Reason(const std::string& what) {
    std::size_t start = what.find("parse error");
    if (start != std::string::npos) {
        start = what.find(": ", start);
    }
    if (start != std::string::npos) {
        return what.substr(start + 2);
    }
    start = what.find("] ");
    return start == std::string::npos ? what : what.substr(start + 2);
}

bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Builds the document from the parser's events, child values first and moved into their
// parents, keeping the path to the value being read so that problems can name it.
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view text, std::string_view file, const char* const& lastRead,
                    std::vector<LoadError>& errors)
        : text_(text), file_(file), lastRead_(lastRead), errors_(errors) {}

    bool Failed() const { return failed_; }
    json& Document() { return document_; }

    // ---- the parser's events ------------------------------------------------------------

    bool null() { return Add(json(nullptr)); }
    bool boolean(bool value) { return Add(json(value)); }
    bool number_integer(json::number_integer_t value) { return Add(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Add(json(value)); }
    bool number_float(json::number_float_t value, const json::string_t&) {
        return Add(json(value));
    }
    bool string(json::string_t& value) { return Add(json(std::move(value))); }
    bool binary(json::binary_t& value) { return Add(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& name) {
        Frame& object = frames_.back();
        const std::size_t offset = KeyStart();
        const auto [first, inserted] = object.keyOffsets.emplace(name, offset);
        object.key = std::move(name);
        if (!inserted) {
            int line = 0;
            int column = 0;
            JsonDocumentParser::LineAndColumn(text_, first->second, line, column);
            Fail(offset, Pointer(),
                 "duplicate key \"" + object.key + "\"; the object has it already at line " +
                     std::to_string(line) + ", column " + std::to_string(column));
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const json::exception& error) {
        // 406 is a number beyond the range of a double ("1e400"): the text is JSON, the value
        // is not one the document can hold, and it has a place to name.
        if (error.id == 406) {
            Fail(NumberStart(position), Pointer(), "number out of range: " + lastToken);
        } else {
            Fail(position > 0 ? position - 1 : 0, "", Reason(error.what()));
        }
        return false;
    }

private:
    struct Frame {
        json value;
        // Objects: the key whose value is read now, and where each key stands in the text.
        std::string key;
        std::map<std::string, std::size_t, std::less<>> keyOffsets;
    };

    bool Add(json value) {
        if (frames_.empty()) {
            document_ = std::move(value);
            return true;
        }
        Frame& parent = frames_.back();
        if (parent.value.is_array()) {
            parent.value.push_back(std::move(value));
        } else {
            parent.value[parent.key] = std::move(value);
        }
        return true;
    }

    bool Open(json container) {
        if (frames_.size() >= JsonDocumentParser::kMaxDepth) {
            Fail(LastReadOffset(), Pointer(),
                 "nested deeper than " + std::to_string(JsonDocumentParser::kMaxDepth) + " levels");
            return false;
        }
        frames_.push_back(Frame{std::move(container), {}, {}});
        return true;
    }

    bool Close() {
        json value = std::move(frames_.back().value);
        frames_.pop_back();
        return Add(std::move(value));
    }

    // The JSON pointer of the value being read.
    std::string Pointer() const {
        std::string pointer;
        for (const Frame& frame : frames_) {
            pointer += '/';
            pointer += frame.value.is_array() ? std::to_string(frame.value.size())
                                              : json_values::EscapePointerToken(frame.key);
        }
        return pointer;
    }

    std::size_t LastReadOffset() const {
        return lastRead_ == nullptr ? 0 : static_cast<std::size_t>(lastRead_ - text_.data());
    }

    // A key is reported once its closing quote is read; it starts at the nearest quote before
    // that is not escaped (every quote inside it is).
    std::size_t KeyStart() const {
        std::size_t at = LastReadOffset();
        while (at > 0) {
            --at;
            if (text_[at] == '"' && !Escaped(at)) {
                return at;
            }
        }
        return at;
    }

    bool Escaped(std::size_t at) const {
        std::size_t backslashes = 0;
        while (at > backslashes && text_[at - 1 - backslashes] == '\\') {
            ++backslashes;
        }
        return backslashes % 2 == 1;
    }

    // The parser reports a number once it has read the character after it.
    std::size_t NumberStart(std::size_t position) const {
        std::size_t at = std::min(position > 0 ? position - 1 : 0, text_.size());
        if (at > 0 && (at == text_.size() || !IsNumberCharacter(text_[at]))) {
            --at;
        }
        while (at > 0 && IsNumberCharacter(text_[at - 1])) {
            --at;
        }
        return at;
    }

    void Fail(std::size_t offset, std::string pointer, std::string message) {
        LoadError error{std::string(file_), std::move(pointer), std::move(message)};
        JsonDocumentParser::LineAndColumn(text_, offset, error.line, error.column);
        errors_.push_back(std::move(error));
        failed_ = true;
    }

    std::string_view text_;
    std::string_view file_;
    const char* const& lastRead_;
    std::vector<LoadError>& errors_;
    std::vector<Frame> frames_;
    json document_;
    bool failed_ = false;
};

// Builds the document in place, each value straight into its parent as it is read, and keeps
// no places: good files, nearly all of them, are read at the lexer's own pace. It stops at the
// first problem without saying what it is; the text is then read again by DocumentBuilder,
// which places every problem.
class InPlaceBuilder {
public:
    json& Document() { return document_; }

    // ---- the parser's events ------------------------------------------------------------

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(json::number_integer_t value) { return Add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Add(value); }
    bool string(json::string_t& value) { return Add(std::move(value)); }
    bool binary(json::binary_t& value) { return Add(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& name) {
        const auto [member, inserted] = open_.back()->emplace(std::move(name), nullptr);
        member_ = &member.value();
        return inserted;
    }

    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

private:
    // The place of a new value: the end of the array being read, the member whose key was
    // just read, or the document itself. An open container's place stays put while its
    // children are read, since nothing is added beside it until it closes.
    template <class Value>
    json* Place(Value&& value) {
        if (open_.empty()) {
            document_ = json(std::forward<Value>(value));
            return &document_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(json(std::forward<Value>(value)));
            return &parent.back();
        }
        *member_ = json(std::forward<Value>(value));
        return member_;
    }

    template <class Value>
    bool Add(Value&& value) {
        Place(std::forward<Value>(value));
        return true;
    }

    bool Open(json::value_t type) {
        if (open_.size() >= JsonDocumentParser::kMaxDepth) {
            return false;
        }
        open_.push_back(Place(type));
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    std::vector<json*> open_;
    json* member_ = nullptr;
    json document_;
};

}  // namespace

std::optional<nlohmann::json> JsonDocumentParser::Parse(std::string_view text,
                                                        std::string_view file,
                                                        std::vector<LoadError>& errors) {
    InPlaceBuilder builder;
    try {
        if (json::sax_parse(text.data(), text.data() + text.size(), &builder,
                            json::input_format_t::json, /*strict=*/true,
                            /*ignore_comments=*/true)) {
            return std::move(builder.Document());
        }
    } catch (const std::exception&) {
        // Read again below, which reports it.
    }
    return ParseWithPlaces(text, file, errors);
}

std::optional<nlohmann::json> JsonDocumentParser::ParseWithPlaces(std::string_view text,
                                                                  std::string_view file,
                                                                  std::vector<LoadError>& errors) {
    const char* lastRead = nullptr;
    DocumentBuilder builder(text, file, lastRead, errors);
    const char* begin = text.data();
    try {
        json::sax_parse(TrackingIterator(begin, &lastRead),
                        TrackingIterator(begin + text.size(), &lastRead), &builder,
                        json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
    } catch (const std::exception& error) {
        errors.push_back(
            LoadError{std::string(file), "", std::string("could not be read: ") + error.what()});
        return std::nullopt;
    }
    if (builder.Failed()) {
        return std::nullopt;
    }
    return std::move(builder.Document());
}

void JsonDocumentParser::LineAndColumn(std::string_view text, std::size_t offset, int& line,
                                       int& column) {
    offset = std::min(offset, text.size());
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
}

}  // namespace scenefile
