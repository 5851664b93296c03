/*
 * Checks that each level event reaches a recording transport as text parameters and is flushed,
 * and that a typed sink gets the same report. Analytics keeps both hooks statically, so the
 * fixture clears them on destruction; otherwise a later test could report into a destroyed
 * transport or a dead vector.
 */
#include <gtest/gtest.h>

#include "engine/platform/AnalyticsTransport.h"
#include "services/Analytics.h"

namespace {
using game::Analytics;
using game::LevelResult;
using Event = engine::RecordingAnalyticsTransport::Event;

class AnalyticsEventsTest : public ::testing::Test {
protected:
    AnalyticsEventsTest() { Analytics::SetTransport(&transport); }
    ~AnalyticsEventsTest() override {
        Analytics::SetTransport(nullptr);
        Analytics::SetSink({});
    }
    engine::RecordingAnalyticsTransport transport;
};

TEST_F(AnalyticsEventsTest, EachEventIsReportedWithOrderedTextParametersThenSent) {
    Analytics::StartLevelEvent(3);
    Analytics::EndLevelEvent(3, LevelResult::Win, 42);
    Analytics::EndLevelEvent(12, LevelResult::Lose, 0);
    // Leaving has no LevelResult of its own: it is reported as a level_finish whose result reads
    // "Quit".
    Analytics::LeaveLevelEvent(4, 9);
    EXPECT_EQ(transport.events(),
              (std::vector<Event>{
                  {"level_start", {{"level_number", "3"}}, 0},
                  {"level_finish", {{"level_number", "3"}, {"result", "Win"}, {"time", "42"}}, 1},
                  {"level_finish", {{"level_number", "12"}, {"result", "Lose"}, {"time", "0"}}, 2},
                  {"level_finish", {{"level_number", "4"}, {"result", "Quit"}, {"time", "9"}}, 3},
              }));
    // Four events and four flushes, with the expected events numbered 0 to 3: one flush follows
    // each event.
    EXPECT_EQ(transport.flushes(), 4);
}

TEST_F(AnalyticsEventsTest, TheTypedSinkSeesTheSameReports) {
    std::vector<Analytics::LevelEvent> seen;
    Analytics::SetSink([&](const Analytics::LevelEvent& e) { seen.push_back(e); });
    Analytics::EndLevelEvent(5, LevelResult::Lose, 17);
    // Stops the test here if nothing arrived, since seen[0] would then read past the end.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0],
              (Analytics::LevelEvent{Analytics::LevelEvent::Kind::Finish, 5, LevelResult::Lose, 17}));
    EXPECT_EQ(transport.events().size(), 1u);
}

}  // namespace
