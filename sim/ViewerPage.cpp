#include "sim/ViewerPage.h"

#include "sim/EmbeddedViewer.h"
#include "sim/JsonDocument.h"
#include "sim/OutputFolder.h"

namespace sim {

namespace {

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]))
                              << 16;
        if (left > 1) {
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        if (left > 2) {
            group |= static_cast<unsigned char>(bytes[i + 2]);
        }
        text += kDigits[(group >> 18) & 63];
        text += kDigits[(group >> 12) & 63];
        text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

// JSON inside a script element: "<" never ends the element when written as \u003c, which
// means the same inside JSON strings and cannot occur outside them.
std::string ForScriptElement(std::string_view json) {
    std::string text;
    text.reserve(json.size());
    for (char character : json) {
        if (character == '<') {
            text += "\\u003c";
        } else {
            text += character;
        }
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
    const std::size_t marker = page.find(kRunMarker);
    const std::string run = "{\"summary\":" + std::string(summary.empty() ? "{}" : summary) +
                            ",\"events\":" + EventArray(events) + "}";
    std::string data = "<script id=\"tovra-run\" type=\"application/json\">" +
                       ForScriptElement(run) + "</script>\n" +
                       "<script id=\"tovra-replay\" type=\"application/octet-stream\">" +
                       Base64(replay) + "</script>";
    if (marker == std::string_view::npos) {
        return std::string(page) + data;
    }
    std::string text;
    text.reserve(page.size() + data.size());
    text.append(page.substr(0, marker));
    text.append(data);
    text.append(page.substr(marker + kRunMarker.size()));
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
