// Where and in which colours the reminder panel is drawn. The panel spans columns 12 to 65
// from row 0 down; its left edge is column 12, its three boxes span columns 14 to 64. The rows
// below the title depend on k, the rows of today's list, and m, the rows of both lists.
#pragma once

#include <span>
#include <string_view>

#include "toolkit/runs.h"

namespace kalendici::reminder::layout {

using toolkit::Run;

struct PlacedRun {
    int row;
    Run run;
};

// The panel's top edge and the title box, in drawing order: later runs cover earlier ones.
// clang-format off
inline constexpr PlacedRun kTitleBox[] = {
    {0, {12, '\xD6', 1, "W+/N"}}, {0, {13, '\xCD', 53, "W+/N"}},
    {1, {12, '\xCA', 1, "W+/N"}}, {1, {13, ' ', 53, "N/W"}},
    {2, {12, '\xCA', 1, "W+/N"}}, {2, {13, ' ', 53, "N/W"}},
    {3, {12, '\xCA', 1, "W+/N"}}, {3, {13, ' ', 53, "N/W"}},
    {2, {15, ' ', 49, "W+/R"}},
    {1, {15, '\xCD', 49, "N/W"}},
    {2, {14, '\xCA', 1, "N/W"}},  {1, {14, '\xD6', 1, "N/W"}},
    {3, {15, '\xC4', 49, "W+/W"}},
    {2, {64, '\xCF', 1, "W+/W"}}, {3, {64, '\xD7', 1, "W+/W"}},
    {1, {64, '\xD9', 1, "N/W"}},  {3, {14, '\xD8', 1, "N/W"}},
};
// clang-format on

inline constexpr int kTitleRow = 2;
inline constexpr std::string_view kTitle = "Kalendici V1.1";
inline constexpr std::string_view kTitleColour = "W+/R";
// The current colour from the title on, and the colour of every text below it.
inline constexpr std::string_view kTextColour = "N/W";

// The shapes of the rows below the title box.
inline constexpr Run kPanelRow[] = {
    {12, '\xCA', 1, "W+/N"},
    {13, ' ', 53, "N/W"},
};
// clang-format off
inline constexpr Run kBoxTop[] = {
    {12, '\xCA', 1, "W+/N"}, {13, ' ', 1, "N/W"}, {14, '\xCA', 1, "N/W"}, {15, '\xC4', 49, "N/W"},
    {64, '\xCF', 1, "W+/W"}, {65, ' ', 1, "W+/W"},
};
// clang-format on
// clang-format off
inline constexpr Run kListRow[] = {
    {12, '\xCA', 1, "W+/N"}, {13, ' ', 1, "N/W"}, {14, '\xCA', 1, "N/W"}, {15, ' ', 50, "N/W"},
    {64, '\xCF', 1, "W+/W"}, {65, ' ', 1, "W+/W"},
};
// clang-format on
// clang-format off
inline constexpr Run kListEnd[] = {
    {12, '\xCA', 1, "W+/N"}, {13, ' ', 1, "N/W"}, {14, '\xCA', 1, "N/W"}, {15, '\xCD', 49, "W+/W"},
    {64, '\xCF', 1, "W+/W"}, {65, ' ', 1, "W+/W"},
};
// clang-format on

struct ShapedRow {
    int row;
    std::span<const Run> shape;
};

// The date line, the today heading and the top of today's box.
inline constexpr ShapedRow kDateLines[] = {
    {4, kPanelRow},
    {5, kPanelRow},
    {6, kPanelRow},
    {7, kBoxTop},
};
inline constexpr int kDateRow = 4;
inline constexpr int kDateColumn = 16;
inline constexpr int kTimeColumn = 58;
inline constexpr int kTodayHeadingRow = 6;
inline constexpr std::string_view kTodayHeadingOne = "Danas ro|endan ima:";
inline constexpr std::string_view kTodayHeadingMany = "Danas ro|endan imaju:";

inline constexpr int kHeadingColumn = 16;
inline constexpr int kListTextColumn = 17;

// Today's rows stand at row 7 + KRUG, the upcoming rows at row 11 + KRUG1.
inline constexpr int kTodayRowBase = 7;
inline constexpr int kUpcomingRowBase = 11;

// Below today's list, at row k + offset: its end, the upcoming heading, the top of its box.
inline constexpr ShapedRow kAfterTodayList[] = {
    {8, kListEnd},
    {9, kPanelRow},
    {10, kPanelRow},
    {11, kBoxTop},
};
inline constexpr int kUpcomingHeadingOffset = 10;
inline constexpr std::string_view kUpcomingHeadingStart = "Tijekom slijede}ih ";
inline constexpr std::string_view kUpcomingHeadingEnd = " dana ro|endan ima:";
// Written over the heading's final colon once a second upcoming birthday is listed.
inline constexpr std::string_view kUpcomingPluralEnding = "ju:";

// Below the upcoming list, at row m + offset: its end and the panel's last row.
inline constexpr ShapedRow kAfterUpcomingList[] = {
    {12, kListEnd},
    {13, kPanelRow},
};

}  // namespace kalendici::reminder::layout
