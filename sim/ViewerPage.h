#pragma once
// viewer.html of a run: one self-contained page (three.js and the viewer bundled in at build
// time, see web/src/viewer/) that plays the run's replay.glb with its events and summary, with
// no network at view time, also from a file:// URL. `tovra-sim view RUNDIR` and the default run
// write it next to the run's other outputs.

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "sim/FileError.h"
#include "sim/OutputFile.h"

namespace sim {

class ViewerPage {
public:
    static constexpr const char* kFileName = "viewer.html";

    // Whether this build has the page (it is bundled only when the web pages are built).
    static bool Available();

    // Reads replay.glb, events.jsonl and summary.json from `folder` and writes viewer.html there
    // through the folder's commit (refused while a run writes into it). False with every
    // problem in `errors` (nothing is written then).
    static bool Write(const std::filesystem::path& folder, FileErrors& errors);

    // The page for a run's replay.glb bytes, events.jsonl text and summary.json text, written
    // to `out` a piece at a time, never held whole.
    static void Write(std::ostream& out, std::string_view replay, std::string_view events,
                      std::string_view summary);

    // Puts `summary` in place of `written`, the summary of the page written to `page` (by
    // Write, with this replay and these events), so that the page reads as if written with it.
    // A summary of the same length as the one written (one that differs only in its timings)
    // is written over it; any other, the page is written again.
    static void ReplaceSummary(OutputFile& page, std::string_view replay, std::string_view events,
                               std::string_view written, std::string_view summary);

    // Where the page template marks the place of the run's data.
    static constexpr std::string_view kRunMarker = "<!-- tovra:run -->";
};

}  // namespace sim
