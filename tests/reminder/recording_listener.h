// Test helpers for the birthday selection: a listener that records the rows and checks the
// order of events and their counts, and today's date as the selection reads it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reminder/birthday_selection.h"

namespace kalendici::testing {

inline constexpr std::string_view kNobody = "nitko...";

inline platform::LocalTime on(int year, int month, int day) {
    platform::LocalTime time;
    time.year = year;
    time.month = month;
    time.day = day;
    return time;
}

// Collects the rows and checks that events come in their order with counts that step by one.
class RecordingListener final : public reminder::SelectionListener {
public:
    // Shows the first `shown_upcoming_rows` upcoming rows, as a screen of that many rows would.
    explicit RecordingListener(std::size_t shown_upcoming_rows = SIZE_MAX)
        : shown_upcoming_rows_(shown_upcoming_rows) {}

    std::vector<std::string> today_rows;
    std::vector<std::string> upcoming_rows;
    reminder::SelectionCounts final_counts;

    void today_counted(const reminder::SelectionCounts& counts) override {
        EXPECT_EQ(stage_, Stage::start);
        EXPECT_EQ(counts.KRUG, 0);
        stage_ = Stage::today;
        last_ = counts;
    }
    void today_row(std::string_view text, const reminder::SelectionCounts& counts) override {
        EXPECT_EQ(stage_, Stage::today);
        EXPECT_EQ(counts.KRUG, last_.KRUG + 1) << text;
        today_rows.emplace_back(text);
        last_ = counts;
    }
    void today_list_ended(const reminder::SelectionCounts& counts) override {
        EXPECT_EQ(stage_, Stage::today);
        EXPECT_EQ(counts.KRUG, static_cast<int>(today_rows.size()));
        stage_ = Stage::upcoming;
        last_ = counts;
        last_.KRUG1 = counts.KRUG;  // the upcoming rows count on from today's
    }
    bool shows_upcoming_row(const reminder::SelectionCounts&) const override {
        return upcoming_rows.size() < shown_upcoming_rows_;
    }
    void upcoming_row(std::string_view text, const reminder::SelectionCounts& counts) override {
        EXPECT_EQ(stage_, Stage::upcoming);
        EXPECT_EQ(counts.KRUG1, last_.KRUG1 + 1) << text;
        EXPECT_EQ(counts.BRSL, last_.BRSL + (text == kNobody ? 0 : 1)) << text;
        upcoming_rows.emplace_back(text);
        last_ = counts;
    }
    void upcoming_list_ended(const reminder::SelectionCounts& counts) override {
        EXPECT_EQ(stage_, Stage::upcoming);
        stage_ = Stage::done;
        final_counts = counts;
    }
    bool finished() const { return stage_ == Stage::done; }

private:
    enum class Stage { start, today, upcoming, done };
    std::size_t shown_upcoming_rows_;
    Stage stage_ = Stage::start;
    reminder::SelectionCounts last_;
};

}  // namespace kalendici::testing
