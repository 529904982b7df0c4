#include "sim/ViewerPage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>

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

// Writes the base64 text of `bytes` to `sink` a piece at a time: the replay is megabytes, and
// its text need not be held whole.
template <typename Sink>
void WriteBase64(std::string_view bytes, Sink& sink) {
    static const DigitPairs table;
    constexpr std::size_t kGroupsAPiece = 16384;
    char piece[kGroupsAPiece * 4];
    const auto byte = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
    };
    std::size_t i = 0;
    while (i + 3 <= bytes.size()) {
        const std::size_t groups = std::min(kGroupsAPiece, (bytes.size() - i) / 3);
        char* out = piece;
        for (std::size_t g = 0; g < groups; ++g, i += 3, out += 4) {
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
