/*
 * Puts sim::OutputFile through its possible endings on a real folder: committed, dropped without a
 * commit, and failed. The fixture makes a fresh folder for each test and removes it afterwards,
 * and the tests judge the writer mainly by what that folder holds. Text goes to a temporary file
 * beside the target, and Commit renames it to the final name. Checks made before Commit, after it
 * and after the writer's destruction therefore prove different things.
 */
#include "sim/OutputFile.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so the tests of one run do not share a folder;
        // remove_all then clears what an interrupted run left behind.
        folder =
            fs::temp_directory_path() /
            ("tovra-output-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order, so the names are sorted before they are compared
        // with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

TEST_F(OutputFileTest, ShowsUnderItsNameOnlyOnceCommitted) {
    const fs::path path = folder / "trace.csv";
    {
        sim::OutputFile file(path);
        ASSERT_TRUE(file.Open());
        file.Write("half a row");
        file.Stream().flush();
        EXPECT_FALSE(fs::exists(path));
        ASSERT_EQ(Listing().size(), 1u);
        // rfind from position 0 tries the very start alone, so a result of 0 means that the name
        // begins with this prefix.
        EXPECT_EQ(Listing()[0].rfind(".trace.csv.", 0), 0u);
        EXPECT_EQ(file.TemporaryPath().filename(), Listing()[0]);
        ASSERT_TRUE(file.Commit()) << file.Error();
    }
    EXPECT_EQ(Listing(), std::vector<std::string>{"trace.csv"});
    EXPECT_EQ(Contents(path), "half a row");
}

TEST_F(OutputFileTest, DroppedWithoutCommitLeavesNothingAndKeepsTheEarlierFile) {
    const fs::path path = folder / "summary.json";
    std::string error;
    ASSERT_TRUE(sim::OutputFile::WriteAtomically(path, "old", error)) << error;
    {
        sim::OutputFile file(path);
        ASSERT_TRUE(file.Open());
        file.Write("new but unfinished");
    }
    EXPECT_EQ(Listing(), std::vector<std::string>{"summary.json"});
    EXPECT_EQ(Contents(path), "old");
}

TEST_F(OutputFileTest, AFailedCommitLeavesNothingBehind) {
    // A folder in the way of the final name makes the rename fail.
    const fs::path path = folder / "map.svg";
    fs::create_directories(path / "inside");
    sim::OutputFile file(path);
    ASSERT_TRUE(file.Open());
    file.Write("<svg/>");
    EXPECT_FALSE(file.Commit());
    EXPECT_NE(file.Error().find("cannot rename"), std::string::npos) << file.Error();
    // The writer is still alive here, so the temporary was removed by Commit itself and not by the
    // destructor.
    EXPECT_EQ(Listing(), std::vector<std::string>{"map.svg"});
    EXPECT_TRUE(fs::is_directory(path));

    sim::OutputFile nowhere(folder / "missing" / "x.csv");
    EXPECT_FALSE(nowhere.Open());
    EXPECT_FALSE(nowhere.Commit());
}

TEST_F(OutputFileTest, AFullDiskIsReportedAsSuchAndLeavesNothingBehind) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // Every write to /dev/full fails as a full disk does; reached through a link so that the
    // removal of the temporary removes the link only.
    const fs::path temporary = folder / ".trace.csv.partial";
    fs::create_symlink("/dev/full", temporary);
    sim::OutputFile file(folder / "trace.csv", temporary);
    ASSERT_TRUE(file.Open()) << file.Error();
    // Opening /dev/full succeeds and writing to it fails, so the error has to last from here until
    // Commit reports it.
    file.Write(std::string(200000, 'x'));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(),
              "cannot write " + (folder / "trace.csv").string() + ": no space left on device");
    EXPECT_EQ(Listing(), std::vector<std::string>{});
}

}  // namespace
