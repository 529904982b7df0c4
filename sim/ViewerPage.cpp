#include "sim/ViewerPage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__) && defined(__GNUC__)
#define TOVRA_BASE64_SHUFFLE 1
#include <immintrin.h>
#else
#define TOVRA_BASE64_SHUFFLE 0
#endif

#include "sim/EmbeddedViewer.h"
#include "sim/JsonDocument.h"
#include "sim/OutputFolder.h"

namespace sim {

namespace {

// Base64 of every three bytes as two digit pairs, each pair from a table of all 4,096.
struct DigitPairs {
    char pairs[4096][2];

    DigitPairs() {
        static constexpr char kDigits[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 4096; ++i) {
            pairs[i][0] = kDigits[i >> 6];
            pairs[i][1] = kDigits[i & 63];
        }
    }
};

#if TOVRA_BASE64_SHUFFLE
// The base64 digits of groups of three bytes from `in`, four groups a step: one byte shuffle
// spreads each group's bits over four bytes, two multiplications move each digit's six bits
// to the bottom of its byte, and a second shuffle, by which of the alphabet's five ranges a
// digit is in, gives the amount that turns it into its character. Each step reads sixteen
// bytes for the twelve it takes, so it stops where those would pass `available`. Returns the
// groups done.
__attribute__((target("ssse3"))) std::size_t EncodeGroupsByShuffles(const unsigned char* in,
                                                                    std::size_t groups,
                                                                    std::size_t available,
                                                                    char* out) {
    const __m128i spread = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    const __m128i firstAndThird = _mm_set1_epi32(0x0fc0fc00);
    const __m128i firstAndThirdDown = _mm_set1_epi32(0x04000040);
    const __m128i secondAndFourth = _mm_set1_epi32(0x003f03f0);
    const __m128i secondAndFourthUp = _mm_set1_epi32(0x01000010);
    // By range: a-z (0), 0-9 (1 to 10), + (11), / (12), A-Z (13).
    const __m128i offsets =
        _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                      '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    // Each step reads sixteen bytes: the last one starts at least sixteen before the end.
    const std::size_t steps = std::min(groups / 4, available >= 16 ? (available - 16) / 12 + 1 : 0);
    for (std::size_t step = 0; step < steps; ++step, in += 12, out += 16) {
        const __m128i bits =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), spread);
        const __m128i digits =
            _mm_or_si128(_mm_mulhi_epu16(_mm_and_si128(bits, firstAndThird), firstAndThirdDown),
                         _mm_mullo_epi16(_mm_and_si128(bits, secondAndFourth), secondAndFourthUp));
        const __m128i upperCase = _mm_cmpgt_epi8(_mm_set1_epi8(26), digits);
        const __m128i range = _mm_or_si128(_mm_subs_epu8(digits, _mm_set1_epi8(51)),
                                           _mm_and_si128(upperCase, _mm_set1_epi8(13)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_add_epi8(digits, _mm_shuffle_epi8(offsets, range)));
    }
    return 4 * steps;
}
#endif

// Writes the base64 text of `bytes` to `sink` a piece at a time: the replay is megabytes, and
// its text need not be held whole.
template <typename Sink>
void WriteBase64(std::string_view bytes, Sink& sink) {
    static const DigitPairs table;
#if TOVRA_BASE64_SHUFFLE
    static const bool shuffles = __builtin_cpu_supports("ssse3");
#endif
    // A megabyte of text a piece, each handed to the system in one write: in 64 KB pieces the
    // kernel's part of writing the page took a third longer, and every other piece was
    // copied into the file's buffer first.
    constexpr std::size_t kGroupsAPiece = 1 << 18;
    const std::unique_ptr<char[]> storage(new char[kGroupsAPiece * 4]);
    char* const piece = storage.get();
    const auto byte = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
    };
    std::size_t i = 0;
    while (i + 3 <= bytes.size()) {
        const std::size_t groups = std::min(kGroupsAPiece, (bytes.size() - i) / 3);
        char* out = piece;
        std::size_t g = 0;
#if TOVRA_BASE64_SHUFFLE
        if (shuffles) {
            g = EncodeGroupsByShuffles(reinterpret_cast<const unsigned char*>(bytes.data()) + i,
                                       groups, bytes.size() - i, out);
            i += 3 * g;
            out += 4 * g;
        }
#endif
        for (; g < groups; ++g, i += 3, out += 4) {
            const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
            std::memcpy(out, table.pairs[group >> 12], 2);
            std::memcpy(out + 2, table.pairs[group & 4095], 2);
        }
        sink(std::string_view(piece, groups * 4));
    }
    if (const std::size_t left = bytes.size() - i; left > 0) {
        const std::uint32_t group = byte(i) << 16 | (left > 1 ? byte(i + 1) << 8 : 0);
        char last[4] = {table.pairs[group >> 12][0], table.pairs[group >> 12][1], '=', '='};
        if (left > 1) {
            last[2] = table.pairs[group & 4095][0];
        }
        sink(std::string_view(last, 4));
    }
}

// JSON inside a script element: "<" never ends the element when written as \u003c, which
// means the same inside JSON strings and cannot occur outside them.
std::string ForScriptElement(std::string_view json) {
    std::string text;
    text.reserve(json.size());
    for (std::size_t start = 0; start < json.size();) {
        const std::size_t bracket = std::min(json.find('<', start), json.size());
        text.append(json.substr(start, bracket - start));
        if (bracket < json.size()) {
            text += "\\u003c";
        }
        start = bracket + 1;
    }
    return text;
}

// events.jsonl as one JSON array (each line is one JSON object).
std::string EventArray(std::string_view lines) {
    std::string array = "[";
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos) {
            end = lines.size();
        }
        if (end > start) {
            if (array.size() > 1) {
                array += ',';
            }
            array.append(lines.substr(start, end - start));
        }
        start = end + 1;
    }
    return array + "]";
}

constexpr std::string_view kRunOpening = "<script id=\"tovra-run\" type=\"application/json\">";
constexpr std::string_view kSummaryOpening = "{\"summary\":";

// The page template and where the run's data goes into it.
struct Template {
    std::string_view head;
    std::string_view tail;

    Template() {
        const std::string_view page = embedded::ViewerTemplate;
        const std::size_t found = page.find(ViewerPage::kRunMarker);
        if (found == std::string_view::npos) {
            head = page;
            return;
        }
        head = page.substr(0, found);
        tail = page.substr(found + ViewerPage::kRunMarker.size());
    }
};

// The summary's text in the page; "<" is escaped one character at a time, so the text of the
// run's data is that of its parts one after the other.
std::string SummaryText(std::string_view summary) {
    return ForScriptElement(summary.empty() ? "{}" : summary);
}

template <typename Sink>
void WritePage(std::string_view replay, std::string_view events, std::string_view summary,
               Sink& sink) {
    const Template page;
    sink(page.head);
    sink(kRunOpening);
    sink(kSummaryOpening);
    sink(SummaryText(summary));
    sink(ForScriptElement(",\"events\":" + EventArray(events) + "}"));
    sink("</script>\n<script id=\"tovra-replay\" type=\"application/octet-stream\">");
    WriteBase64(replay, sink);
    sink("</script>");
    sink(page.tail);
}

}  // namespace

void ViewerPage::Write(std::ostream& out, std::string_view replay, std::string_view events,
                       std::string_view summary) {
    auto write = [&out](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    };
    WritePage(replay, events, summary, write);
}

void ViewerPage::ReplaceSummary(OutputFile& page, std::string_view replay, std::string_view events,
                                std::string_view written, std::string_view summary) {
    const std::string text = SummaryText(summary);
    if (text.size() == SummaryText(written).size()) {
        page.WriteAt(Template().head.size() + kRunOpening.size() + kSummaryOpening.size(), text);
        return;
    }
    page.Restart();
    Write(page.Stream(), replay, events, summary);
}

bool ViewerPage::Available() {
    return !embedded::ViewerTemplate.empty();
}

bool ViewerPage::Write(const std::filesystem::path& folder, FileErrors& errors) {
    if (!Available()) {
        errors.push_back(FileError{(folder / kFileName).string(), "",
                                   "this build has no viewer page (it was configured with "
                                   "TOVRA_WEB=OFF)"});
        return false;
    }
    std::string replay, events, summary;
    ReadTextFile(folder / "replay.glb", replay, errors);
    ReadTextFile(folder / "events.jsonl", events, errors);
    ReadTextFile(folder / "summary.json", summary, errors);
    if (!errors.empty()) {
        return false;
    }
    std::string error;
    OutputFolder output;
    OutputFile* file = nullptr;
    if (output.Open(folder, error) && (file = output.Add(kFileName, error)) != nullptr) {
        if (!file->Open()) {
            error = file->Error();
        } else {
            Write(file->Stream(), replay, events, summary);
            if (output.Commit(error)) {
                return true;
            }
        }
    }
    errors.push_back(FileError{(folder / kFileName).string(), "", error});
    return false;
}

}  // namespace sim
