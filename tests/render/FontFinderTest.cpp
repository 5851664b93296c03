/*
 * Builds small folder trees in the temporary directory and checks which font files the finder
 * picks and where it looks. The fake fonts hold a single byte, so the search is tested by file
 * name and folder order alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "render/ui/FontFinder.h"

namespace {
namespace fs = std::filesystem;

struct FontDirs : ::testing::Test {
    // The process id keeps test runs going on at the same time out of each other's folders, which
    // matters because TearDown deletes the whole tree.
    fs::path root = fs::temp_directory_path() / ("hexwest-fonts-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(root / "empty"); }
    void TearDown() override { fs::remove_all(root); }
    void Touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
};

TEST_F(FontDirs, FindsTheFacesInNestedFoldersAndNamesWhereItLookedWhenItCannot) {
    render::FontFiles files;
    std::string error;
    EXPECT_FALSE(
        render::FontFinder::Find({(root / "empty").string(), (root / "missing").string()}, files, error));
    EXPECT_NE(error.find((root / "empty").string()), std::string::npos) << error;
    EXPECT_NE(error.find("HEXWEST_FONT_DIR"), std::string::npos) << error;

    Touch(root / "a" / "truetype" / "dejavu" / "DejaVuSans.ttf");
    Touch(root / "b" / "wqy" / "wqy-microhei.ttc");
    // A second regular face in the later folder, there to show that the earlier folder's one is
    // kept.
    Touch(root / "b" / "DejaVuSans.ttf");
    error.clear();
    ASSERT_TRUE(render::FontFinder::Find({(root / "a").string(), (root / "b").string()}, files, error))
        << error;
    // The first folder searched wins; a missing bold face is no failure.
    EXPECT_EQ(files.regular, (root / "a" / "truetype" / "dejavu" / "DejaVuSans.ttf").string());
    EXPECT_EQ(files.cjk, (root / "b" / "wqy" / "wqy-microhei.ttc").string());
    EXPECT_TRUE(files.bold.empty());
}

TEST(FontFinder, AnOwnFontFolderReplacesTheSystemOnes) {
    ::setenv("HEXWEST_FONT_DIR", "/opt/hexwest/fonts", 1);
    // A failed EXPECT does not end the test, so the variable is still removed before the system
    // folders are asked for.
    EXPECT_EQ(render::FontFinder::SearchDirs(), std::vector<std::string>{"/opt/hexwest/fonts"});
    ::unsetenv("HEXWEST_FONT_DIR");
    const auto dirs = render::FontFinder::SearchDirs();
    EXPECT_NE(std::find(dirs.begin(), dirs.end(), "/usr/share/fonts"), dirs.end());
}

}  // namespace
