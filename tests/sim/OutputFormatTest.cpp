// The text of trace rows, event lines and the summary: exact, so that identical runs give
// identical bytes and other tools can read them.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "sim/EventLog.h"
#include "sim/FloatText.h"
#include "sim/Summary.h"
#include "sim/TraceWriter.h"

namespace {

TEST(FloatText, IsTheShortestTextThatReadsBackToTheSameFloat) {
    EXPECT_EQ(sim::FloatText(0.1f), "0.1");
    EXPECT_EQ(sim::FloatText(1.0f / 90.0f), "0.011111111");
    EXPECT_EQ(sim::FloatText(1.7f), "1.7");
    // Zero keeps its sign: "0" would read back as a float with other bits.
    EXPECT_EQ(sim::FloatText(-0.0f), "-0");
    EXPECT_EQ(sim::FloatText(1e20f), "1e+20");
    std::string json;
    // JSON has no NaN, so the JSON form writes null where FloatText would write a word.
    sim::AppendJsonFloat(json, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(json, "null");
    for (float value : {0.3f, 123.456f, 1e-7f, 3.4028235e38f, 1.0f / 3.0f}) {
        EXPECT_EQ(std::stof(sim::FloatText(value)), value);
    }
}

TEST(FloatText, IsWhatTheFormattingLibraryWritesForEveryKindOfFloat) {
    // Outputs once went through fmt's "{}": the same characters keep their bytes and hashes.
    const auto check = [](float value) {
        // WriteFloat returns the end of what it wrote, so the length is that pointer less the
        // start of the buffer, and no terminating null is needed. The buffer's size is the most
        // that a float's text may take.
        char text[sim::kFloatTextMaximum];
        const std::string_view written(
            text, static_cast<std::size_t>(sim::WriteFloat(text, value) - text));
        // The bits go into the failure message because the printed value can't tell one NaN from
        // another.
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // A failed ASSERT leaves the lambda, not the test, so the loops below go on to the next
        // value.
        ASSERT_EQ(written, fmt::format("{}", value)) << "bits " << std::hex << bits;
    };
    // The ends of the float range and the places where the text changes its form: 0.0001 is still
    // written as a plain decimal, while the value just under it takes an exponent. 16777216 is
    // 2^24, above which floats no longer hold every whole number; 16777218 is the next float.
    const float limits[] = {0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            16777216.0f,
                            16777218.0f,
                            0.0001f,
                            0.00009999999f,
                            9999999e9f,
                            1e16f,
                            1e15f,
                            123456789.0f,
                            1.0f / 90.0f};
    for (float value : limits) {
        check(value);
        check(-value);
    }
    // Starts at the smallest subnormal, about 1.4e-45, so the steps are near powers of ten and not
    // exactly on them. After about 1.4e38 the product overflows to infinity, which ends the loop.
    for (float power = 1e-45f; power < 3e38f; power *= 10) {
        check(power);
        check(std::nextafter(power, 0.0f));
        check(std::nextafter(power, std::numeric_limits<float>::infinity()));
    }
    // Patterns spread over every sign, exponent and significand.
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 65521) {
        const auto pattern = static_cast<std::uint32_t>(bits);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        check(value);
    }
}

TEST(FloatText, FixedDecimalsAreWhatTheFormattingLibraryWrites) {
    // The pictures' SVG text once went through fmt's "{:.2f}" and its kin: rounded from the
    // exact binary value, ties to even, with the sign of a negative zero.
    const double values[] = {0.125,
                             0.375,
                             2.5,
                             1.5,
                             0.005,
                             1.005,
                             -0.125,
                             -0.001,
                             -0.0,
                             0.0,
                             1234.565,
                             879.0,
                             1e-300,
                             4e15,
                             9.1e15,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    std::uint64_t seed = 1;
    const auto next = [&seed] {
        // A linear congruential generator that relies on unsigned arithmetic wrapping at 2^64.
        // With its fixed seed, a failing case comes up again in the next run.
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return seed;
    };
    std::vector<double> cases(std::begin(values), std::end(values));
    for (int i = 0; i < 20000; ++i) {
        // The remainder is made signed before 1000000 is taken away, or small ones would wrap to
        // huge numbers. Eighths are exact in binary and give true ties, such as a half at no
        // decimals; thousandths are mostly inexact and fall just beside a tie, as 0.005 does at
        // two decimals.
        cases.push_back(static_cast<double>(static_cast<std::int64_t>(next() % 2000000) - 1000000) /
                        (i % 2 == 0 ? 8.0 : 1000.0));
    }
    // Any bits, with exponents kept to the range pictures use (below 2^64, where the library
    // writes hundreds of digits slowly).
    for (int i = 0; i < 20000; ++i) {
        // The mask clears four bits of the 11-bit exponent field, leaving 0 to 63 or 1024 to 1087.
        // The values are thus either minute or have a binary exponent from 1 to 64, and the field
        // is never all ones, so no infinity or NaN comes from here.
        const std::uint64_t bits = next() & ~(std::uint64_t{0x3c0} << 52);
        double any;
        std::memcpy(&any, &bits, sizeof any);
        cases.push_back(any);
    }
    for (double value : cases) {
        // The listed values show the rounding: at two decimals 0.125 gives 0.12 and 0.375 gives
        // 0.38, and at none both 1.5 and 2.5 give 2. Text is compared, not numbers, so NaN and
        // negative zero are checked as well.
        for (int decimals = 0; decimals <= 3; ++decimals) {
            std::string written;
            sim::AppendFixed(written, value, decimals);
            ASSERT_EQ(written, fmt::format("{:.{}f}", value, decimals)) << value;
        }
    }
}

TEST(TraceWriter, WritesAHeaderAndOneRowAFrame) {
    sim::TraceSample sample;
    sample.rootPosition = {1.5f, 0, -2};
    sample.rootVelocity = {0.1f, 0, 0};
    sample.feetHeight = 0;
    sample.grounded = true;
    sample.motionHeight = 1.7f;
    sample.yaw = 90;
    sample.headPosition = {1.5f, 1.7f, -2};
    std::ostringstream out;
    sim::TraceWriter writer(out);
    // The row is the only thing asked for, yet the header is expected in front of it. Fields that
    // the sample leaves unset come out as 0, and the grounded flag as 1.
    writer.WriteRow(1.0f / 90.0f, 1, sample);
    const std::string expected =
        std::string(sim::TraceWriter::Header()) +
        "0.011111111,1,1.5,0,-2,0.1,0,0,0,1,1.7,90,0,0,1.5,1.7,-2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
    EXPECT_EQ(out.str(), expected);
    // The writer's hash covers the header as well as the rows, that is, every byte it sent to the
    // stream.
    EXPECT_EQ(writer.Sha256Hex(), sim::Sha256::Of(expected));
    // As many columns in each row as in the header.
    const auto commas = [](std::string_view text) {
        // No column's text holds a comma, so equal counts of commas mean equal numbers of columns.
        return std::count(text.begin(), text.end(), ',');
    };
    EXPECT_EQ(commas(sim::TraceWriter::Header()), commas(sim::TraceWriter::Row(0, 0, sample)));
}

TEST(TraceWriter, ARowIsItsOwnWhateverTheRowBeforeHeld) {
    sim::TraceSample first;
    first.rootPosition = {1.5f, 0, -2};
    first.yaw = 90;
    first.inputDirection = {0, 0, 1};
    sim::TraceSample second = first;  // the same but for a few columns
    second.rootPosition.x = 1.25f;
    second.yaw = -0.0f;  // the same value as 0, not the same text
    second.inputDirection.z = 1e-7f;
    second.grounded = true;
    std::ostringstream out;
    sim::TraceWriter writer(out);
    // The order covers a change in a few columns, a row repeated exactly, and a change back. The
    // static Row formats a sample with no row before it, so its text is what the writer must give
    // at any place in the sequence.
    const sim::TraceSample* samples[] = {&first, &second, &second, &first};
    std::string expected(sim::TraceWriter::Header());
    for (int frame = 1; frame <= 4; ++frame) {
        const sim::TraceSample& sample = *samples[frame - 1];
        writer.WriteRow(static_cast<float>(frame) / 90.0f, frame, sample);
        expected += sim::TraceWriter::Row(static_cast<float>(frame) / 90.0f, frame, sample);
    }
    EXPECT_EQ(out.str(), expected);
    // The expected text comes from Row itself, so these literal pieces make sure that the changed
    // position and the negative zero of the yaw really are in it.
    EXPECT_NE(expected.find(",1.25,0,-2,"), std::string::npos);
    EXPECT_NE(expected.find(",-0,0,0,"), std::string::npos);
}

// Plain text goes in by runs between the characters that need an escape: each run must be
// whole, at the start, between escapes side by side and at the end.
TEST(FloatText, JsonStringsEscapeQuotesBackslashesAndControlCharacters) {
    struct Case {
        std::string_view text;
        std::string_view json;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"Props/Cube", R"("Props/Cube")"},
        {"\"start", R"("\"start")"},
        {"end\\", R"("end\\")"},
        {"a\"\\\n\r\tb", R"("a\"\\\n\r\tb")"},
        {std::string_view("\x01x\x1f\0y", 5), R"("\u0001x\u001f\u0000y")"},
        {"caf\xc3\xa9 \x7f", "\"caf\xc3\xa9 \x7f\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The bracket already in the string shows that the function appends and does not
        // overwrite.
        std::string out = "[";
        sim::AppendJsonString(out, c.text);
        EXPECT_EQ(out.front(), '[');
        EXPECT_EQ(std::string_view(out).substr(1), c.json);
    }
}

TEST(EventLog, WritesOneJsonObjectALineInAFixedOrder) {
    sim::EventLog log;
    // Recorded before any SetStamp, so it carries time 0 and frame 0; the stamp set next then
    // holds for all the events after it.
    log.Record(sim::LogEvent{engine::LogLevel::Warning, "Body \"collider\" required\n"});
    log.SetStamp(2.5f, 225);
    log.Record(sim::LandingEvent{{0, 0.5f, 1}, -3.25f});
    log.Record(sim::TeleportEvent{{0, 0, 0}, {4, 0, 2}});
    log.Record(sim::InteractionEvent{
        sim::InteractionPhase::Interact, "right", "ray", "Props/Cube", {1, 1, 1}});
    log.Record(sim::HapticEvent{sim::Device::LeftHand, 0.5f, 0.25f});
    log.Record(sim::RollToggleEvent{true});
    std::ostringstream out;
    log.WriteJsonLines(out);
    EXPECT_EQ(
        out.str(),
        "{\"time\":0,\"frame\":0,\"event\":\"log\",\"level\":\"warning\",\"text\":\"Body "
        "\\\"collider\\\" required\\n\"}\n"
        "{\"time\":2.5,\"frame\":225,\"event\":\"landing\",\"position\":[0,0.5,1],"
        "\"verticalSpeed\":-3.25}\n"
        "{\"time\":2.5,\"frame\":225,\"event\":\"teleport\",\"from\":[0,0,0],\"to\":[4,0,2]}\n"
        "{\"time\":2.5,\"frame\":225,\"event\":\"interact\",\"hand\":\"right\","
        "\"interactor\":\"ray\",\"object\":"
        "\"Props/Cube\",\"position\":[1,1,1]}\n"
        "{\"time\":2.5,\"frame\":225,\"event\":\"haptic\",\"device\":\"left\",\"amplitude\":"
        "0.5,\"duration\":0.25}\n"
        "{\"time\":2.5,\"frame\":225,\"event\":\"rollToggle\",\"roll\":true}\n");
    // Every line is JSON on its own.
    std::istringstream lines(out.str());
    // Splitting at newlines works because the one inside the log text is written as an escape.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
    EXPECT_EQ(log.Count<sim::LandingEvent>(), 1u);
    EXPECT_EQ(log.CountInteractions(sim::InteractionPhase::Interact), 1u);
    EXPECT_EQ(log.CountLogLines(engine::LogLevel::Warning), 1u);
}

TEST(Summary, HasEveryKeyInItsOrder) {
    sim::Summary summary;
    summary.frames = 90;
    summary.simulatedSeconds = 1;
    summary.finalPosition = {1, 0, 2.5f};
    summary.traceSha256 = "ab";
    const std::string text = summary.Json();
    const nlohmann::json parsed = nlohmann::json::parse(text);
    // The order is checked in the text, because the parsed object sorts its keys by name.
    const std::vector<std::string> keys = {"frames",          "simulated_seconds",
                                           "wall_seconds",    "frame_wall_seconds",
                                           "distance_m",      "max_horizontal_speed_mps",
                                           "jumps",           "landings",
                                           "teleports",       "focus_events",
                                           "interact_events", "haptic_impulses",
                                           "log_warnings",    "log_errors",
                                           "final_position",  "trace_sha256"};
    std::size_t at = 0;
    for (const std::string& key : keys) {
        EXPECT_TRUE(parsed.contains(key)) << key;
        // The quotes make a whole key match, not a part of a longer one. A missing key gives npos,
        // which passes the order check, so the contains check above is what reports it.
        const std::size_t found = text.find("\"" + key + "\"");
        EXPECT_GT(found, at) << key << " out of order";
        at = found;
    }
    // With every listed key present, equal sizes mean that there are no others.
    EXPECT_EQ(parsed.size(), keys.size());
    EXPECT_EQ(parsed["final_position"], nlohmann::json::parse("[1,0,2.5]"));
}

}  // namespace
