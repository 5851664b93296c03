/*
 * Runs the analytics transport against a real file in a temp folder, with a clock that moves only
 * when told to. Reports wait in memory until Flush or the destructor appends them as JSON lines.
 * When the file can't be written the events stay queued, which the tests watch through waiting().
 * The formatter is also tested alone, without a file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/JsonLinesAnalyticsTransport.h"

namespace {
namespace fs = std::filesystem;

// The folder name joins the process id and the test name, so tests running side by side don't
// share files. The saves folder is left uncreated, so a first flush has to make it.
class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    JsonLinesAnalyticsTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("hexwest-analytics-" + std::to_string(::getpid()) + "-" + info->name());
        // Process ids get reused, so a crashed earlier run may have left a folder of the same
        // name.
        fs::remove_all(dir);
        file = dir / "saves" / "analytics.jsonl";
        // 2024-05-01T09:30:00Z
        clock.Set(engine::Clock::TimePoint(std::chrono::seconds(1714555800)));
    }
    ~JsonLinesAnalyticsTest() override { fs::remove_all(dir); }

    // A file that doesn't exist or can't be opened gives an empty list, not an error.
    std::vector<std::string> Lines() const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir, file;
    engine::ManualClock clock;
};

TEST_F(JsonLinesAnalyticsTest, EachFlushAppendsOneLinePerEventWithKeysInOrder) {
    engine::JsonLinesAnalyticsTransport transport(file, clock);
    transport.ReportEvent("level_start", {{"level_number", "3"}});
    EXPECT_FALSE(fs::exists(file)) << "reports wait for the flush";
    transport.Flush();
    // The first line is already on disk, so it keeps 09:30:00 while the second event gets
    // 09:30:42.
    clock.Advance(std::chrono::seconds(42));
    transport.ReportEvent("level_finish", {{"level_number", "3"}, {"result", "Win"}, {"time", "42"}});
    transport.Flush();
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  R"({"event":"level_start","params":{"level_number":"3"},"at":"2024-05-01T09:30:00Z"})",
                  R"({"event":"level_finish","params":{"level_number":"3","result":"Win","time":"42"},)"
                  R"("at":"2024-05-01T09:30:42Z"})",
              }));
}

TEST_F(JsonLinesAnalyticsTest, KeepsEarlierSessionsAndWritesTheRestOnDestruction) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "earlier\n";
    {
        // There is no Flush in this block, so the new line can come only from the destructor at
        // its end.
        engine::JsonLinesAnalyticsTransport transport(file, clock);
        transport.ReportEvent("level_start", {{"level_number", "1"}});
    }
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_EQ(lines[1],
              R"({"event":"level_start","params":{"level_number":"1"},"at":"2024-05-01T09:30:00Z"})");
}

TEST_F(JsonLinesAnalyticsTest, AnUnwritableFileKeepsTheEventsForLater) {
    fs::create_directories(file);  // a folder where the file should be
    engine::JsonLinesAnalyticsTransport transport(file, clock);
    transport.ReportEvent("level_start", {{"level_number", "1"}});
    transport.Flush();
    EXPECT_EQ(transport.waiting(), 1u);
    // fs::remove deletes a folder only when it is empty, so this also relies on the failed flush
    // having put nothing inside.
    fs::remove(file);
    transport.Flush();
    EXPECT_EQ(transport.waiting(), 0u);
    EXPECT_EQ(Lines().size(), 1u);
}

// A FIFO must not stall the game waiting for a reader, and a file the player made read-only
// stays as it is; either way the reports wait in memory, and the log says so once.
TEST_F(JsonLinesAnalyticsTest, AFifoOrAReadOnlyFileIsLeftAsItIs) {
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "read-only");
        fs::remove_all(dir);
        fs::create_directories(file.parent_path());
        if (fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else {
            std::ofstream(file) << "earlier\n";
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        engine::LogCapture log;
        engine::JsonLinesAnalyticsTransport transport(file, clock);
        transport.ReportEvent("level_start", {{"level_number", "1"}});
        transport.Flush();
        // The second flush fails like the first; it must neither log again nor queue the event
        // twice.
        transport.Flush();
        EXPECT_EQ(transport.waiting(), 1u);
        EXPECT_EQ(log.lines().size(), 1u);
        if (fifo) {
            EXPECT_TRUE(fs::is_fifo(file));
        } else {
            // Lines() is used only for the regular file, since opening a FIFO for reading would
            // block until a writer came.
            EXPECT_EQ(Lines(), std::vector<std::string>{"earlier"});
        }
    }
}

TEST(JsonLinesAnalyticsFormat, EscapesValuesAndSurvivesBrokenText) {
    EXPECT_EQ(engine::JsonLinesAnalyticsTransport::FormatLine("e", {{"k", "a\"b\n"}}, "t"),
              R"({"event":"e","params":{"k":"a\"b\n"},"at":"t"})");
    EXPECT_EQ(engine::JsonLinesAnalyticsTransport::FormatLine("e", {}, "t"),
              R"({"event":"e","params":{},"at":"t"})");
    // The byte 0xFF can't occur in UTF-8, so it comes out as U+FFFD, the bytes EF BF BD, and the
    // line stays valid JSON.
    const std::string broken = engine::JsonLinesAnalyticsTransport::FormatLine("e", {{"k", "\xff"}}, "t");
    EXPECT_EQ(broken, "{\"event\":\"e\",\"params\":{\"k\":\"\xEF\xBF\xBD\"},\"at\":\"t\"}");
}

}  // namespace
