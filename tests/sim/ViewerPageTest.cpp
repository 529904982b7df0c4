// viewer.html: the run's data goes into the bundled page where the page expects it, safely
// inside its script elements; `view` refuses a folder that holds no run and writes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "SimFixture.h"
#include "sim/Bindings.h"
#include "sim/Commands.h"
#include "sim/ViewerPage.h"

namespace {

using simtest::TemporaryFolder;

TEST(ViewerPage, CarriesTheRunsDataInsideItsScriptElements) {
    const std::string page = sim::ViewerPage::Build(
        std::string("glTF\0\xff", 6),
        "{\"event\":\"log\",\"text\":\"</script><b>\"}\n{\"event\":\"jump\"}\n", "{\"frames\":2}");

    EXPECT_EQ(page.find(sim::ViewerPage::kRunMarker), std::string::npos);
    const std::size_t data = page.find("<script id=\"tovra-run\" type=\"application/json\">");
    const std::size_t replay = page.find("<script id=\"tovra-replay\"");
    const std::size_t bundle = page.rfind("<script>");
    ASSERT_NE(data, std::string::npos);
    ASSERT_NE(replay, std::string::npos);
    EXPECT_LT(replay, bundle) << "the data comes before the script that reads it";
    EXPECT_NE(page.find("{\"summary\":{\"frames\":2},\"events\":[{\"event\":\"log\",\"text\":"
                        "\"\\u003c/script>\\u003cb>\"},{\"event\":\"jump\"}]}</script>"),
              std::string::npos);
    EXPECT_NE(page.find(">Z2xURgD/</script>"), std::string::npos);
}

TEST(ViewerPage, ViewRefusesAFolderWithoutARunAndWritesNothing) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path());
    const sim::Bindings bindings;
    std::ostringstream out, err;

    EXPECT_EQ(sim::Commands(bindings).View(folder.Path().string(), out, err), sim::kExitBadFiles);
    EXPECT_NE(err.str().find("replay.glb: cannot be opened"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / sim::ViewerPage::kFileName));
}

}  // namespace
