#include "sim/ViewerPage.h"

#include <algorithm>
#include <cstdint>

#include "sim/EmbeddedViewer.h"
#include "sim/JsonDocument.h"
#include "sim/OutputFolder.h"

namespace sim {

namespace {

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Sized once and filled in place: the replay is megabytes.
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    const auto byte = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, out += 4) {
        const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out[0] = kDigits[(group >> 18) & 63];
        out[1] = kDigits[(group >> 12) & 63];
        out[2] = kDigits[(group >> 6) & 63];
        out[3] = kDigits[group & 63];
    }
    if (const std::size_t left = bytes.size() - i; left > 0) {
        const std::uint32_t group = byte(i) << 16 | (left > 1 ? byte(i + 1) << 8 : 0);
        out[0] = kDigits[(group >> 18) & 63];
        out[1] = kDigits[(group >> 12) & 63];
        if (left > 1) {
            out[2] = kDigits[(group >> 6) & 63];
        }
    }
    return text;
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

}  // namespace

std::string ViewerPage::Build(std::string_view replay, std::string_view events,
                              std::string_view summary) {
    const std::string_view page = embedded::ViewerTemplate;
    const std::size_t found = page.find(kRunMarker);
    const std::size_t marker = found == std::string_view::npos ? page.size() : found;
    const std::size_t after =
        found == std::string_view::npos ? page.size() : marker + kRunMarker.size();
    const std::string run =
        ForScriptElement("{\"summary\":" + std::string(summary.empty() ? "{}" : summary) +
                         ",\"events\":" + EventArray(events) + "}");
    const std::string replayText = Base64(replay);
    constexpr std::string_view kRunOpen = "<script id=\"tovra-run\" type=\"application/json\">";
    constexpr std::string_view kReplayOpen =
        "</script>\n<script id=\"tovra-replay\" type=\"application/octet-stream\">";
    constexpr std::string_view kClose = "</script>";
    std::string text;
    text.reserve(page.size() + kRunOpen.size() + run.size() + kReplayOpen.size() +
                 replayText.size() + kClose.size());
    text.append(page.substr(0, marker));
    text.append(kRunOpen).append(run).append(kReplayOpen).append(replayText).append(kClose);
    text.append(page.substr(after));
    return text;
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
            file->Write(Build(replay, events, summary));
            if (output.Commit(error)) {
                return true;
            }
        }
    }
    errors.push_back(FileError{(folder / kFileName).string(), "", error});
    return false;
}

}  // namespace sim
