#include "entry/browse.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/colour.h"

namespace kalendici::entry {

namespace {

// Columns stand side by side from the region's left edge, two blanks between them. In the
// entry window the name (36) and the date (8) then take columns 17-52 and 55-62: the list spans
// the same columns as the menu bar with its shadows, three blank columns from either inner edge
// of the window (14 and 65).
constexpr std::string_view kColumnSeparator = "  ";
// A notch of the mouse's wheel moves the highlight as many rows as Up or Down pressed this often.
constexpr int kRowsPerWheelNotch = 3;

platform::ClickTargets wheel_moves() {
    platform::ClickTargets targets;
    targets.wheel_up.assign(kRowsPerWheelNotch, platform::key::kUp);
    targets.wheel_down.assign(kRowsPerWheelNotch, platform::key::kDown);
    return targets;
}

}  // namespace

struct Browse::State {
    struct Column {
        std::string heading;
        std::function<std::string()> value;
        int offset = 0;  // from the region's left edge
        int width = 0;
    };

    platform::Console& console;
    birthdays::BirthdayOrder& order;
    const int top;
    const int left;
    const int width;
    const int data_rows;
    std::vector<Column> columns;
    bool layout_done = false;
    std::uint8_t separator = ' ';
    platform::ColourPair normal;
    platform::ColourPair highlighted;

    // What is on the screen: the place in the order of the person on the first data row, and
    // the current row. Rows past the last person are blank.
    long first_shown = 0;
    int current = 0;

    // What is still to be drawn.
    bool anchor_pending = false;  // REFRESHALL: re-anchor on the order's current person first
    bool headings_pending = true;
    bool separator_pending = true;
    std::vector<bool> row_pending;
    bool highlight_shown = false;

    // The mouse on the rows that show people: a click moves the highlight there with Up or
    // Down, the wheel as those keys do. Set for the page and the highlight as they are now,
    // which the keys a click stands for are taken against; none while a re-anchoring is pending.
    platform::ClickArea clicks;
    struct ClickedPage {
        long first_shown = -1;
        int current = -1;
        long people = -1;
        bool operator==(const ClickedPage&) const = default;
    };
    ClickedPage clicked_page;

    State(platform::Console& console_, birthdays::BirthdayOrder& order_, int top_, int left_, int bottom, int right)
        : console(console_),
          order(order_),
          top(top_),
          left(left_),
          width(right - left_ + 1),
          data_rows(std::max(0, bottom - top_ - 1)),
          normal(console_.screen().colour_list()[0]),
          highlighted(console_.screen().colour_list()[1]),
          row_pending(static_cast<std::size_t>(data_rows), true),
          clicks(console_.screen().clicks(), wheel_moves()) {}

    long people() const { return order.size(); }
    long current_position() const { return first_shown + current; }
    int data_screen_row(int row) const { return top + 2 + row; }

    // Makes the person at that place current (the end past the last one): two constant-time
    // moves, whatever the size of the table.
    void go_to_position(long position) {
        order.go_first();
        order.skip(position);
    }

    void mark_all() {
        headings_pending = true;
        separator_pending = true;
        row_pending.assign(row_pending.size(), true);
        highlight_shown = false;
    }

    // A row that a move took off the page needs nothing.
    void mark_row(int row) {
        if (row >= 0 && row < data_rows) row_pending[static_cast<std::size_t>(row)] = true;
        highlight_shown = false;
    }

    // The highlight goes from the current row to `row` of the same page.
    void move_highlight(int row) {
        mark_row(current);
        current = row;
        offer_clicks();
    }

    // Shows the page starting at `first` with `row` current. A shift by one row moves the
    // drawn rows on the screen and draws only the row that comes in; a longer shift redraws
    // every row.
    void show_page(long first, int row) {
        const long shift = first - first_shown;
        if (shift == 1 || shift == -1) {
            scroll(static_cast<int>(shift));
            mark_row(current - static_cast<int>(shift));  // the old highlight moved with its row
        } else if (shift != 0) {
            row_pending.assign(row_pending.size(), true);
        } else {
            mark_row(current);
        }
        highlight_shown = false;
        first_shown = first;
        current = row;
        offer_clicks();
    }

    // Moves the data rows up (by +1) or down (by -1) by one row, their pending marks with them.
    void scroll(int by) {
        if (data_rows == 0) return;
        platform::ScreenModel& screen = console.screen();
        const int last = data_rows - 1;
        auto copy_row = [&](int to, int from) {
            for (int column = 0; column < width; ++column) {
                const platform::Cell cell = screen.cell(data_screen_row(from), left + column);
                screen.put(data_screen_row(to), left + column, cell.code, cell.attribute);
            }
            row_pending[static_cast<std::size_t>(to)] = row_pending[static_cast<std::size_t>(from)];
        };
        if (by > 0) {
            for (int row = 0; row < last; ++row) copy_row(row, row + 1);
            row_pending[static_cast<std::size_t>(last)] = true;
        } else {
            for (int row = last; row > 0; --row) copy_row(row, row - 1);
            row_pending[0] = true;
        }
    }

    // REFRESHALL's re-anchoring: the order's current person becomes the current row's; the
    // current row moves up where fewer people precede them. At the end the last person stands
    // in.
    void anchor() {
        anchor_pending = false;
        const long count = people();
        if (count == 0) {
            first_shown = 0;
            current = 0;
            return;
        }
        const long position = std::min<long>(order.position(), count - 1);
        current = static_cast<int>(std::min<long>(current, position));
        first_shown = position - current;
    }

    // Widths come from the headings and the values, which are of fixed width; any person may
    // be current, or nobody at the end.
    void lay_out() {
        int offset = 0;
        for (Column& column : columns) {
            column.offset = offset;
            column.width = static_cast<int>(std::max(column.heading.size(), column.value().size()));
            offset += column.width + static_cast<int>(kColumnSeparator.size());
        }
        layout_done = true;
    }

    // Places `text` at `offset` of a region row, cut at the region's right edge.
    void place(std::string& line, int offset, std::string_view text) const {
        if (offset >= width) return;
        const std::size_t room = static_cast<std::size_t>(width - offset);
        line.replace(static_cast<std::size_t>(offset), std::min(room, text.size()), text.substr(0, room));
    }

    void write_line(int screen_row, const std::string& line) {
        console.screen().write(screen_row, left, line, normal.attribute());
    }

    void draw_headings() {
        std::string line(static_cast<std::size_t>(width), ' ');
        for (const Column& column : columns) place(line, column.offset, column.heading);
        write_line(top, line);
        headings_pending = false;
    }

    void draw_separator() {
        write_line(top + 1, std::string(static_cast<std::size_t>(width), static_cast<char>(separator)));
        separator_pending = false;
    }

    static std::string cell_text(const Column& column) {
        std::string text = column.value();
        text.resize(static_cast<std::size_t>(column.width), ' ');
        return text;
    }

    void draw_row(int row) {
        std::string line(static_cast<std::size_t>(width), ' ');
        const long position = first_shown + row;
        if (position < people()) {
            go_to_position(position);
            for (const Column& column : columns) place(line, column.offset, cell_text(column));
        }
        write_line(data_screen_row(row), line);
        row_pending[static_cast<std::size_t>(row)] = false;
    }

    // Only the current cell, the first column of the current row, is highlighted.
    void draw_highlight() {
        highlight_shown = true;
        if (columns.empty() || current_position() >= people()) return;
        const Column& column = columns.front();
        if (column.offset >= width) return;
        go_to_position(current_position());
        const std::string text = cell_text(column).substr(0, static_cast<std::size_t>(width - column.offset));
        console.screen().write(data_screen_row(current), left + column.offset, text, highlighted.attribute());
    }

    bool rows_drawn() const {
        return !headings_pending && !separator_pending &&
               std::none_of(row_pending.begin(), row_pending.end(), [](bool pending) { return pending; });
    }

    bool stable() const { return !anchor_pending && rows_drawn() && highlight_shown; }

    // Movements act on the page as it will be shown, so a pending re-anchoring comes first.
    void settle() {
        if (!anchor_pending) return;
        anchor();
        offer_clicks();
    }

    void offer_clicks() {
        const ClickedPage page = anchor_pending ? ClickedPage{} : ClickedPage{first_shown, current, people()};
        if (page == clicked_page) return;
        clicked_page = page;
        platform::ClickTargets targets = wheel_moves();
        for (int row = 0; !anchor_pending && row < data_rows && first_shown + row < people(); ++row) {
            const int moves = row - current;
            targets.regions.push_back({data_screen_row(row), left, left + width - 1,
                                       std::vector<int>(static_cast<std::size_t>(std::abs(moves)),
                                                        moves > 0 ? platform::key::kDown : platform::key::kUp)});
        }
        clicks.set(std::move(targets));
    }
};

Browse::Browse(platform::Console& console, birthdays::BirthdayOrder& order, int top, int left, int bottom, int right)
    : state_(std::make_unique<State>(console, order, top, left, bottom, right)) {}

Browse::~Browse() = default;

void Browse::ADDCOLUMN(std::string heading, std::function<std::string()> value) {
    state_->columns.push_back({std::move(heading), std::move(value)});
    state_->layout_done = false;
    state_->mark_all();
}

void Browse::HEADSEP(std::uint8_t code) {
    state_->separator = code;
    state_->separator_pending = true;
}

void Browse::COLORSPEC(std::string_view colours) {
    State& s = *state_;
    const auto pairs = toolkit::read_colour_list(colours, s.console.screen().blink_mode());
    if (!pairs.empty() && pairs[0]) s.normal = *pairs[0];
    if (pairs.size() > 1 && pairs[1]) s.highlighted = *pairs[1];
    s.mark_all();
}

void Browse::REFRESHALL() {
    state_->anchor_pending = true;
    state_->mark_all();
    state_->offer_clicks();
}

bool Browse::STABILIZE() {
    State& s = *state_;
    s.settle();
    if (!s.layout_done) s.lay_out();
    if (s.headings_pending) {
        s.draw_headings();
    } else if (s.separator_pending) {
        s.draw_separator();
    } else {
        const auto pending = std::find(s.row_pending.begin(), s.row_pending.end(), true);
        if (pending != s.row_pending.end()) s.draw_row(static_cast<int>(pending - s.row_pending.begin()));
    }
    if (s.rows_drawn() && !s.highlight_shown) s.draw_highlight();
    s.go_to_position(s.current_position());
    return s.stable();
}

bool Browse::STABLE() const { return state_->stable(); }

void Browse::UP() {
    State& s = *state_;
    s.settle();
    if (s.current_position() == 0) return;
    if (s.current > 0)
        s.move_highlight(s.current - 1);
    else
        s.show_page(s.first_shown - 1, 0);
}

void Browse::DOWN() {
    State& s = *state_;
    s.settle();
    if (s.current_position() + 1 >= s.people()) return;
    if (s.current < s.data_rows - 1)
        s.move_highlight(s.current + 1);
    else
        s.show_page(s.first_shown + 1, s.current);
}

// A page back keeps the highlight on its screen row while the page above is full; near the
// first record the highlight moves up with the page held at the first record, and with fewer
// than a page of records before it the highlight goes to the first record.
void Browse::PAGEUP() {
    State& s = *state_;
    s.settle();
    const long position = s.current_position();
    if (position == 0 || s.people() == 0) return;
    const long target = position - s.data_rows;
    if (target < 0) {
        s.show_page(0, 0);
        return;
    }
    const long first = std::max<long>(s.first_shown - s.data_rows, 0);
    s.show_page(first, static_cast<int>(target - first));
}

// A page forward keeps the highlight on its screen row while the page below is full; near the
// last record the page stops with the last record on the last data row and the highlight moves
// down, and with fewer than a page of records after it the highlight goes to the last record.
void Browse::PAGEDOWN() {
    State& s = *state_;
    s.settle();
    const long count = s.people();
    const long position = s.current_position();
    if (position + 1 >= count) return;
    const long last_full_page = std::max<long>(count - s.data_rows, 0);
    const long target = std::min<long>(position + s.data_rows, count - 1);
    const long first = position + s.data_rows < count ? std::min(s.first_shown + s.data_rows, last_full_page)
                                                      : std::max(s.first_shown, last_full_page);
    s.show_page(first, static_cast<int>(target - first));
}

void Browse::GOTOP() {
    State& s = *state_;
    s.anchor_pending = false;
    s.order.go_first();
    s.first_shown = 0;
    s.current = 0;
    s.mark_all();
    s.offer_clicks();
}

void Browse::GOBOTTOM() {
    State& s = *state_;
    s.anchor_pending = false;
    s.order.go_last();
    const long count = s.people();
    s.current = static_cast<int>(std::clamp<long>(count - 1, 0, s.data_rows - 1));
    s.first_shown = std::max<long>(count - 1 - s.current, 0);
    s.mark_all();
    s.offer_clicks();
}

int Browse::current_row() const { return state_->current; }

}  // namespace kalendici::entry
