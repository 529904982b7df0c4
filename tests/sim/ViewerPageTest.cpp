// viewer.html: the run's data goes into the bundled page where the page expects it, safely
// inside its script elements; a run's page and the one `view` makes are those of the run's
// files; `view` refuses a folder that holds no run and writes nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <vector>

#include "SimFixture.h"
#include "sim/Bindings.h"
#include "sim/Commands.h"
#include "sim/EmbeddedDefault.h"
#include "sim/OutputFolder.h"
#include "sim/Runner.h"
#include "sim/ViewerPage.h"

namespace {

using simtest::ReadFile;
using simtest::TemporaryFolder;

// Builds the page in memory from its three inputs. The tests below use it both to inspect a page
// and as the expected content of pages written to disk.
std::string PageOf(std::string_view replay, std::string_view events, std::string_view summary) {
    std::ostringstream page;
    sim::ViewerPage::Write(page, replay, events, summary);
    return page.str();
}

TEST(ViewerPage, CarriesTheRunsDataInsideItsScriptElements) {
    // The explicit length of 6 keeps the zero byte and the one after it, which a plain C string
    // would cut off.
    const std::string page = PageOf(
        std::string("glTF\0\xff", 6),
        "{\"event\":\"log\",\"text\":\"</script><b>\"}\n{\"event\":\"jump\"}\n", "{\"frames\":2}");

    // The marker must have been replaced by the data, not left beside it.
    EXPECT_EQ(page.find(sim::ViewerPage::kRunMarker), std::string::npos);
    const std::size_t data = page.find("<script id=\"tovra-run\" type=\"application/json\">");
    const std::size_t replay = page.find("<script id=\"tovra-replay\"");
    // The data elements carry attributes, so the bare tag does not match them; searching from the
    // end finds the last plain script.
    const std::size_t bundle = page.rfind("<script>");
    ASSERT_NE(data, std::string::npos);
    ASSERT_NE(replay, std::string::npos);
    EXPECT_LT(replay, bundle) << "the data comes before the script that reads it";
    EXPECT_NE(page.find("{\"summary\":{\"frames\":2},\"events\":[{\"event\":\"log\",\"text\":"
                        "\"\\u003c/script>\\u003cb>\"},{\"event\":\"jump\"}]}</script>"),
              std::string::npos);
    // Base64 of the six bytes: 67 6C 54 gives "Z2xU" and 46 00 FF gives "RgD/", with no padding as
    // 6 is a multiple of 3.
    EXPECT_NE(page.find(">Z2xURgD/</script>"), std::string::npos);
}

// The replay's text, read back by a decoder of its own, for every length around the step of
// four groups the encoder takes at once and across the pieces it writes (786,432 bytes each).
TEST(ViewerPage, TheReplaysTextDecodesToItsBytesAtEveryLength) {
    // Collects six bits a digit and emits a byte whenever eight are held. Over one group of four
    // digits the count goes 6, 12 leaving 4, 10 leaving 2, 8 leaving 0, so four digits give three
    // bytes.
    const auto decoded = [](std::string_view text) {
        static constexpr std::string_view kDigits =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string bytes;
        std::uint32_t bits = 0;
        int held = 0;
        for (const char digit : text) {
            // Padding ends the data; the two or four bits still held are filler and are dropped.
            if (digit == '=') {
                break;
            }
            const std::size_t value = kDigits.find(digit);
            if (value == std::string_view::npos) {
                // Returned as the result, so a stray character makes the comparison with the
                // replay fail.
                return std::string("not a base64 digit: ") + digit;
            }
            // Old bits shifted out at the top were already emitted, so the 32-bit value may
            // overflow freely.
            bits = bits << 6 | static_cast<std::uint32_t>(value);
            held += 6;
            if (held >= 8) {
                held -= 8;
                bytes.push_back(static_cast<char>((bits >> held) & 0xff));
            }
        }
        return bytes;
    };
    constexpr std::string_view kOpening =
        "<script id=\"tovra-replay\" type=\"application/octet-stream\">";
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 40; ++length) {
        lengths.push_back(length);
    }
    // One byte below, at and above a full piece, then a piece plus 15 bytes, then two pieces plus
    // one. A piece is a multiple of 3, so padding may appear only at the very end.
    lengths.insert(lengths.end(), {786431, 786432, 786433, 786447, 1572865});
    // Declared outside the loop, so the sequence runs on and the lengths do not all share the same
    // leading bytes.
    std::uint32_t state = 12345;
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(length);
        std::string replay(length, '\0');
        for (char& byte : replay) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<char>(state >> 24);
        }
        const std::string page = PageOf(replay, "", "{}");
        const std::size_t start = page.find(kOpening);
        ASSERT_NE(start, std::string::npos);
        const std::size_t end = page.find("</script>", start);
        const std::string_view text =
            std::string_view(page).substr(start + kOpening.size(), end - start - kOpening.size());

        // Each started group of three bytes takes four digits: 0 bytes give 0, 1 and 3 give 4, and
        // 4 give 8.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        // Compared as a bool so that a mismatch does not print the whole replay.
        EXPECT_TRUE(decoded(text) == replay);
    }
}

// The page is written before the run's wall time is known, and only its summary is put right
// at the end: in place when the final summary takes the same room, else by writing it again.
TEST(ViewerPage, AReplacedSummaryLeavesThePageAsIfWrittenWithIt) {
    struct Case {
        const char* what;
        std::string written;
        std::string summary;
    };
    // The longer case also holds a "<", whose escape takes more room than the character, so the
    // replacement summary must be escaped just like the first.
    const Case cases[] = {
        {"the same length", "{\"wall_seconds\": 0.000000}", "{\"wall_seconds\": 0.101234}"},
        {"longer", "{\"wall_seconds\": 0.000000}", "{\"wall_seconds\": 12.101234, \"x\": \"<\"}"},
        {"shorter", "{\"wall_seconds\": 0.000000}", "{}"},
    };
    const std::string replay(3000, '\x7f');
    const std::string events = "{\"event\":\"jump\"}\n";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryFolder folder;
        std::string error;
        sim::OutputFolder output;
        ASSERT_TRUE(output.Open(folder.Path(), error)) << error;
        sim::OutputFile* file = output.Add(sim::ViewerPage::kFileName, error);
        ASSERT_NE(file, nullptr) << error;
        ASSERT_TRUE(file->Open()) << file->Error();
        sim::ViewerPage::Write(file->Stream(), replay, events, test.written);
        // Asked for before the summary changes, so the test covers a replacement made after
        // syncing has been requested.
        output.SyncSoon(*file);
        // Takes the replay and events again because a summary of another length means rewriting
        // the page, and the old summary to compare the room it took.
        sim::ViewerPage::ReplaceSummary(*file, replay, events, test.written, test.summary);
        // The file is read back from its final path only after the commit.
        ASSERT_TRUE(output.Commit(error)) << error;

        // Compared whole, not printed: the page holds the bundled viewer.
        EXPECT_TRUE(ReadFile(folder.Path() / sim::ViewerPage::kFileName) ==
                    PageOf(replay, events, test.summary));
    }
}

// Rebuilds the expected page from the replay, events and summary files on disk, first for the page
// the run wrote and then for the one made by the view command.
TEST(ViewerPage, ARunsPageAndViewsPageAreThoseOfTheFilesInItsFolder) {
    TemporaryFolder folder;
    sim::RunOptions options;
    options.outputFolder = folder.Path() / "run";
    options.writeViewer = true;
    const sim::RunResult run =
        sim::Runner(simtest::RealBindings())
            .Run(sim::RunInputs{std::string(sim::EmbeddedDefault::PlaygroundScene()),
                                "playground.json",
                                std::string(sim::EmbeddedDefault::TourRecording()), "tour.json"},
                 options);
    ASSERT_TRUE(run.ok) << run.failure;
    const std::filesystem::path page = options.outputFolder / sim::ViewerPage::kFileName;
    ASSERT_TRUE(std::filesystem::exists(page));
    EXPECT_TRUE(ReadFile(page) == PageOf(ReadFile(options.outputFolder / "replay.glb"),
                                         ReadFile(options.outputFolder / "events.jsonl"),
                                         ReadFile(options.outputFolder / "summary.json")));
    // Removed so that the page found afterwards can only come from the view command.
    std::filesystem::remove(page);
    std::ostringstream out, err;

    EXPECT_EQ(sim::Commands(simtest::RealBindings()).View(options.outputFolder.string(), out, err),
              sim::kExitOk)
        << err.str();
    EXPECT_NE(out.str().find("wrote " + page.string()), std::string::npos) << out.str();
    ASSERT_TRUE(std::filesystem::exists(page));
    EXPECT_EQ(ReadFile(page), PageOf(ReadFile(options.outputFolder / "replay.glb"),
                                     ReadFile(options.outputFolder / "events.jsonl"),
                                     ReadFile(options.outputFolder / "summary.json")));
}

TEST(ViewerPage, ViewRefusesAFolderWithoutARunAndWritesNothing) {
    TemporaryFolder folder;
    // The fixture only settles a path, so the folder is made here; the refusal is then about its
    // missing contents, not a missing folder.
    std::filesystem::create_directories(folder.Path());
    // Empty bindings are enough, since the command is expected to stop at the first file it cannot
    // open.
    const sim::Bindings bindings;
    std::ostringstream out, err;

    EXPECT_EQ(sim::Commands(bindings).View(folder.Path().string(), out, err), sim::kExitBadFiles);
    EXPECT_NE(err.str().find("replay.glb: cannot be opened"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / sim::ViewerPage::kFileName));
}

}  // namespace
