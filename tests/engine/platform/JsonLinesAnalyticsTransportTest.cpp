/*
 * Runs the analytics transport against a real folder under the system's temporary path and
 * compares the file it leaves behind. Reports are held in memory until Flush or destruction
 * appends them as one JSON object per line, stamped from a clock the test sets by hand. The later
 * tests put obstacles at the target path, such as blocked folders, read-only files, pipes or
 * half-written lines, and check the file, the number of waiting events and the log together. The
 * last test calls the line formatter directly, without touching the disk.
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

// The process id and the test name in the path keep tests that run side by side out of each
// other's files.
class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    JsonLinesAnalyticsTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("hexwest-analytics-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears whatever an earlier run with the same id left behind. The "saves" folder is not
        // made here, so a test that doesn't create it relies on the transport to do so.
        fs::remove_all(dir);
        file = dir / "saves" / "analytics.jsonl";
        // 2024-05-01T09:30:00Z
        clock.Set(engine::Clock::TimePoint(std::chrono::seconds(1714555800)));
    }
    ~JsonLinesAnalyticsTest() override { fs::remove_all(dir); }

    // Gives an empty list when the file cannot be opened, and counts a last line without a newline
    // as a line too.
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
    // The 42 seconds turn up as 09:30:42 in the second line, which ties the stamp to the clock
    // passed in and not to the system's time.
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
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // transport opens the file.
    std::ofstream(file) << "earlier\n";
    {
        // Flush is never called in this scope; the destructor has to write the event before the
        // lines are read.
        engine::JsonLinesAnalyticsTransport transport(file, clock);
        transport.ReportEvent("level_start", {{"level_number", "1"}});
    }
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_EQ(lines[1],
              R"({"event":"level_start","params":{"level_number":"1"},"at":"2024-05-01T09:30:00Z"})");
}

// A file where the folder should be, or a file the player made read-only: the reports wait
// in memory, the log says so once, and they go out once the way is clear.
TEST_F(JsonLinesAnalyticsTest, AnUnwritableFileKeepsTheEventsForLater) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "folder blocked");
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (readOnly) {
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "earlier\n";
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        } else {
            // A plain file named like the folder makes it impossible to create the folder or
            // anything in it.
            std::ofstream(dir / "saves") << "in the way";
        }
        engine::LogCapture log;
        engine::JsonLinesAnalyticsTransport transport(file, clock);
        transport.ReportEvent("level_start", {{"level_number", "1"}});
        transport.Flush();
        // The second attempt fails as well, and must neither duplicate the event nor log again.
        transport.Flush();
        EXPECT_EQ(transport.waiting(), 1u);
        EXPECT_EQ(log.lines().size(), 1u);
        if (readOnly) {
            EXPECT_EQ(Lines(), std::vector<std::string>{"earlier"});
            // Adds the write bit to the existing ones; replacing them would take away the read bit
            // that Lines needs.
            fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        } else {
            fs::remove(dir / "saves");
        }
        transport.Flush();
        EXPECT_EQ(transport.waiting(), 0u);
        // The read-only case already held "earlier", so the delayed event makes two lines there
        // and one in the other case.
        EXPECT_EQ(Lines().size(), readOnly ? 2u : 1u);
    }
}

// A link to /dev/null is the usual way to opt out; a FIFO must not stall the game waiting for
// a reader; a folder is the player's. Each turns the analytics off, said once, and is left
// exactly as it was.
TEST_F(JsonLinesAnalyticsTest, SomethingOtherThanAFileTurnsTheAnalyticsOff) {
    enum class Kind { kNullLink, kFifo, kFolder };
    for (Kind kind : {Kind::kNullLink, Kind::kFifo, Kind::kFolder}) {
        SCOPED_TRACE(static_cast<int>(kind));
        fs::remove_all(dir);
        fs::create_directories(file.parent_path());
        if (kind == Kind::kNullLink) fs::create_symlink("/dev/null", file);
        if (kind == Kind::kFifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        }
        if (kind == Kind::kFolder) fs::create_directories(file);
        engine::LogCapture log;
        {
            engine::JsonLinesAnalyticsTransport transport(file, clock);
            // Several rounds show that events are dropped once the analytics are off, and that the
            // message is not repeated for each flush.
            for (int i = 0; i < 3; ++i) {
                transport.ReportEvent("level_start", {{"level_number", "1"}});
                transport.Flush();
            }
            EXPECT_EQ(transport.waiting(), 0u) << "nothing piles up in memory";
        }
        // Checked after the transport is gone, so anything its destructor logged would count too.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.lines()[0].starts_with("analytics: " + file.string() + " is a")) << log.lines()[0];
        // symlink_status looks at the link itself. Following it would report on /dev/null and
        // could not tell whether the link had been replaced.
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(file)), kind == Kind::kNullLink);
        EXPECT_EQ(fs::is_fifo(file), kind == Kind::kFifo);
        EXPECT_EQ(fs::is_directory(fs::symlink_status(file)), kind == Kind::kFolder);
    }
}

TEST_F(JsonLinesAnalyticsTest, ALineCutShortIsEndedBeforeTheNextOne) {
    fs::create_directories(file.parent_path());
    // The fragment has no newline, as after a crash in the middle of a write. Appending straight
    // to it would spoil the new event as well.
    std::ofstream(file) << "{\"event\":\"level_start\",\"params\":{\"level_";
    engine::JsonLinesAnalyticsTransport transport(file, clock);
    transport.ReportEvent("level_start", {{"level_number", "2"}});
    transport.Flush();
    const auto lines = Lines();
    // The fragment stays as a line of its own, and the new event starts on a fresh one.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              R"({"event":"level_start","params":{"level_number":"2"},"at":"2024-05-01T09:30:00Z"})");
}

TEST_F(JsonLinesAnalyticsTest, AFullFileIsRotatedKeepingOneOlderCopy) {
    const std::string line =
        R"({"event":"level_start","params":{"level_number":"1"},"at":"2024-05-01T09:30:00Z"})";
    // The limit is exactly two lines with their newlines, so a file may fill up to the limit
    // before it is rotated.
    engine::JsonLinesAnalyticsTransport transport(file, clock, 2 * (line.size() + 1));
    for (int i = 0; i < 5; ++i) {
        transport.ReportEvent("level_start", {{"level_number", "1"}});
        transport.Flush();
    }
    fs::path old = file;
    old += ".1";
    // Events 1 and 2 fill the file, 3 moves them to ".1", 4 fills it again, and 5 moves 3 and 4
    // over the older copy. That leaves only event 5 in the current file.
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(fs::file_size(old), 2 * (line.size() + 1));
    // The suffix is added to a temporary copy of the path; an older copy must be replaced, not
    // passed down to a further name.
    EXPECT_FALSE(fs::exists(fs::path(old) += ".1"));
}

TEST(JsonLinesAnalyticsFormat, EscapesValuesAndSurvivesBrokenText) {
    // An unescaped newline in a value would split one event over two lines of the file.
    EXPECT_EQ(engine::JsonLinesAnalyticsTransport::FormatLine("e", {{"k", "a\"b\n"}}, "t"),
              R"({"event":"e","params":{"k":"a\"b\n"},"at":"t"})");
    EXPECT_EQ(engine::JsonLinesAnalyticsTransport::FormatLine("e", {}, "t"),
              R"({"event":"e","params":{},"at":"t"})");
    // The byte 0xFF cannot occur in UTF-8. It comes out as the replacement character U+FFFD, so
    // the line stays valid and the event is kept.
    const std::string broken = engine::JsonLinesAnalyticsTransport::FormatLine("e", {{"k", "\xff"}}, "t");
    EXPECT_EQ(broken, "{\"event\":\"e\",\"params\":{\"k\":\"\xEF\xBF\xBD\"},\"at\":\"t\"}");
}

}  // namespace
