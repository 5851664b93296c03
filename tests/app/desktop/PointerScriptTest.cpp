/*
 * Checks how a pointer script becomes mouse input. Text is parsed into steps sorted by time, and
 * Feed hands the due ones to an engine Input, which shows them once BeginFrame has run. Bad text
 * is refused with the number of its line, and Load refuses a path that is not a file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/desktop/PointerScript.h"

namespace desktop {
namespace {
using Kind = engine::Input::EventKind;

TEST(PointerScript, ReadsStepsInTimeOrderAndSkipsComments) {
    PointerScript script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("# start a level\n2.5 up 0.5 0.5\n\n1 down 0.5 0.25  # press\n1 move 0.6 0.25\n", error))
        << error;
    // Of the five lines, the comment and the blank one give no step, and the up at 2.5, written
    // first, comes out last.
    ASSERT_EQ(script.steps().size(), 3u);
    EXPECT_EQ(script.steps()[0].kind, Kind::Down);
    EXPECT_EQ(script.steps()[1].kind, Kind::Move);  // equal times keep the written order
    EXPECT_EQ(script.steps()[2].kind, Kind::Up);
}

TEST(PointerScript, NamesTheBadLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    for (const Case& c :
         {Case{"1 down 0.5 0.5\n2 tap 0.5 0.5\n", "line 2"}, Case{"x down 0.5 0.5\n", "line 1"},
          Case{"1 down 0.5\n", "line 1"}, Case{"1 down 0.5 1.5\n", "line 1"}, Case{"-1 up 0 0\n", "line 1"},
          Case{"1 up 0 0 extra\n", "line 1"}}) {
        // A fresh script and error for each case, so a message left by the one before cannot pass
        // for this one.
        PointerScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(PointerScript, FeedsDueStepsInPixelsFromTheBottomLeft) {
    PointerScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("0 down 0.25 0.1\n1 up 1 1\n", error));
    engine::Input input;
    script.Feed(0.5, input, 400, 800);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown());
    // Scripts give fractions from the top left, Input counts pixels from the bottom: 0.25 * 400 =
    // 100 and (1 - 0.1) * 800 = 720.
    EXPECT_FLOAT_EQ(input.mousePosition().x, 100);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 720);
    EXPECT_FALSE(script.done());
    script.Feed(1.0, input, 400, 800);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_FLOAT_EQ(input.mousePosition().y, 0);
    EXPECT_TRUE(script.done());
}

}  // namespace
}  // namespace desktop

namespace {
// A script is read only from a file: a FIFO would wait for a writer for ever.
TEST(PointerScript, OnlyAFileIsRead) {
    // The process id keeps runs at the same time apart, since mkfifo fails on a path that exists.
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("hexwest-script-" + std::to_string(::getpid()))).string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    desktop::PointerScript script;
    std::string error;
    EXPECT_FALSE(script.Load(fifo, error));
    EXPECT_EQ(error, fifo + ": is a FIFO, not a file");
    std::filesystem::remove(fifo);
    EXPECT_FALSE(script.Load(fifo, error));
    EXPECT_EQ(error, fifo + ": not found");
}
}  // namespace
