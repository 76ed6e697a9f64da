/*
 * Edits fixed-width text fields in place on the console, working directly in the caller's strings.
 * GET binds a variable to the cursor's position and draws it, COLOR may recolour the field just
 * added, and READ then walks the fields, with edit handling one field at a time and answering a
 * Move that tells READ where to go next. A Template built from the field's picture decides which
 * positions the cursor may enter and what they take. Mouse clicks are offered as key sequences, so
 * they need no editing code of their own.
 */
#include "entry/field_editor.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/base/ascii_case.h"
#include "toolkit/colour.h"

namespace kalendici::entry {

namespace {

namespace key = platform::key;

// Every byte a key can type except the control codes and DEL.
bool printable(int code) { return code >= 0x20 && code <= 0xFF && code != 0x7F; }

// What one position of a field takes, by its picture character.
class Template {
public:
    // Keeps only a view of the picture, so the string behind it must outlive the Template.
    Template(std::string_view picture, std::size_t width) : picture_(picture), width_(width) {}

    bool editable(std::size_t position) const {
        const char rule = rule_at(position);
        return rule == '9' || rule == 'X';
    }
    // Meant for editable positions: a fixed one would take any printable character here, so edit
    // asks only about positions found by editable_from or editable_before. The printable test also
    // keeps the code in the range std::isdigit may be given.
    bool accepts(std::size_t position, int code) const {
        if (!printable(code)) return false;
        return rule_at(position) != '9' || std::isdigit(code);
    }
    char literal(std::size_t position) const { return rule_at(position); }

    // The first editable position at or after `from` (forward) or at or before it (backward);
    // npos when there is none.
    std::size_t editable_from(std::size_t from) const {
        for (std::size_t position = from; position < width_; ++position)
            if (editable(position)) return position;
        return std::string::npos;
    }
    // Looks strictly before `from`, so passing the field's width finds the last editable position.
    std::size_t editable_before(std::size_t from) const {
        for (std::size_t position = from; position-- > 0;)
            if (editable(position)) return position;
        return std::string::npos;
    }
    // The end of the run of editable positions that holds `position`: deleting and inserting
    // shift the characters within that run only, so the fixed characters stay in place.
    std::size_t run_end(std::size_t position) const {
        while (position < width_ && editable(position)) ++position;
        // Under "99.99.99", position 3 gives 5, the index of the second point.
        return position;
    }

private:
    char rule_at(std::size_t position) const { return position < picture_.size() ? picture_[position] : 'X'; }

    std::string_view picture_;
    std::size_t width_;
};

}  // namespace

FieldEditor::FieldEditor(platform::Console& console, std::vector<NamedVariable> variables)
    : console_(console), variables_(std::move(variables)), clicks_(console.screen().clicks()) {}

void FieldEditor::GET(std::string_view variable_name, std::string_view picture) {
    const auto variable = std::find_if(variables_.begin(), variables_.end(), [&](const NamedVariable& candidate) {
        return platform::equal_ignoring_ascii_case(candidate.name, variable_name);
    });
    // The names are fixed by the calling code, not typed by the user, so an unknown one is a logic
    // error.
    if (variable == variables_.end()) throw std::logic_error("no variable named " + std::string(variable_name));
    const platform::ScreenModel& screen = console_.screen();
    // The caller must have moved the cursor to the field's first column before GET. The field
    // points at the caller's string, which must stay alive until the fields are cleared or the
    // editor is gone.
    Field field{screen.cursor_row(), screen.cursor_column(), &variable->value, std::string(picture),
                screen.current_colour()};
    const Template rules(field.picture, field.value->size());
    // The fixed characters go into the variable itself: eight blanks under "99.99.99" become "  .
    // .  " before anything is typed.
    for (std::size_t position = 0; position < field.value->size(); ++position)
        if (!rules.editable(position)) (*field.value)[position] = rules.literal(position);
    fields_.push_back(std::move(field));
    show(fields_.back());
}

void FieldEditor::COLOR(std::string_view colours) {
    if (fields_.empty()) return;
    fields_.back().colour = toolkit::output_colour(console_, colours);
    show(fields_.back());
}

// The variables keep their texts and stay bound by name, so new fields can be defined afterwards.
void FieldEditor::CLEAR() { fields_.clear(); }

int FieldEditor::READ() {
    // Insert mode is off at the start of each READ, then carries over from field to field.
    insert_mode_ = false;
    // Stays kNone when there are no fields, or none with an editable position.
    int ending_key = key::kNone;
    std::size_t current = 0;
    bool editing = !fields_.empty();
    while (editing) {
        // The key sequences count from the current field, so they must be rebuilt whenever it
        // changes.
        offer_clicks(current);
        switch (edit(fields_[current], ending_key)) {
            case Move::next_or_end:
                editing = current + 1 < fields_.size();
                if (editing) ++current;
                break;
            case Move::next:
                // On the last field nothing advances, and edit starts over at that field's first
                // editable position.
                if (current + 1 < fields_.size()) ++current;
                break;
            case Move::previous:
                if (current > 0) --current;
                break;
            case Move::end: editing = false; break;
        }
    }
    // Once the edit is over, the fields take no more clicks.
    clicks_.set({});
    return ending_key;
}

void FieldEditor::offer_clicks(std::size_t current) {
    platform::ClickTargets targets;
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        const Field& field = fields_[index];
        const Template rules(field.picture, field.value->size());
        const std::size_t first = rules.editable_from(0);
        if (first == std::string::npos) continue;
        const std::size_t last = rules.editable_before(field.value->size());
        // With field 0 current, a click in field 2 begins with two Downs; a click in the current
        // field needs neither Up nor Down.
        std::vector<int> keys(index > current ? index - current : current - index,
                              index > current ? key::kDown : key::kUp);
        keys.push_back(key::kHome);
        for (std::size_t position = 0; position < field.value->size(); ++position) {
            // npos is the largest value, so a click beyond the last editable position is brought
            // back to it. Under "99.99.99" a click on the point at 2 aims at 3 and takes two
            // Rights: 0 to 1, then 1 to 3.
            const std::size_t target = std::min(rules.editable_from(position), last);
            std::vector<int> to_position = keys;
            for (std::size_t passed = first; passed < target; ++passed)
                if (rules.editable(passed)) to_position.push_back(key::kRight);
            const int column = field.column + static_cast<int>(position);
            targets.regions.push_back({field.row, column, column, std::move(to_position)});
        }
    }
    clicks_.set(std::move(targets));
}

void FieldEditor::show(const Field& field) const {
    console_.screen().write(field.row, field.column, *field.value, field.colour.attribute());
}

// Edits one field from its first editable position until a key leaves it.
FieldEditor::Move FieldEditor::edit(Field& field, int& ending_key) {
    // Editing overwrites or shifts characters but never changes the length, so the width given to
    // the rules stays right.
    std::string& text = *field.value;
    const Template rules(field.picture, text.size());
    const std::size_t first = rules.editable_from(0);
    // No key is awaited here, and ending_key keeps its earlier value.
    if (first == std::string::npos) return Move::next_or_end;
    std::size_t position = first;

    const auto at = [&](std::size_t index) { return text.begin() + static_cast<std::ptrdiff_t>(index); };
    // The index must be editable, so that the run holds at least one character. Deleting at 0 in
    // "12.34.56" gives "2 .34.56".
    const auto delete_at = [&](std::size_t index) {
        const std::size_t end = rules.run_end(index);
        std::copy(at(index + 1), at(end), at(index));
        text[end - 1] = ' ';
    };
    // The run's last character drops out: inserting 9 at 0 in "12.34.56" gives "91.34.56".
    const auto insert_at = [&](std::size_t index, char character) {
        const std::size_t end = rules.run_end(index);
        std::copy_backward(at(index), at(end - 1), at(end));
        text[index] = character;
    };

    // Writes a character at the position and moves on; false when it filled the last one.
    const auto type = [&](int code) {
        const char character = static_cast<char>(code);
        if (insert_mode_)
            insert_at(position, character);
        else
            text[position] = character;
        show(field);
        const std::size_t after = rules.editable_from(position + 1);
        if (after == std::string::npos) return false;
        position = after;
        return true;
    };
    // Pasted text fills this field and nothing else: once it reaches the last position, the
    // rest of it is dropped, and only a typed key moves on.
    bool filled_by_paste = false;

    while (true) {
        console_.screen().move_cursor(field.row, field.column + static_cast<int>(position));
        const int code = console_.wait_key_or_paste(0);
        if (key::is_pasted(code)) {
            const int character = key::pasted_character(code);
            // Refused characters are dropped one by one without ending the paste: "12/03" pasted
            // into an empty "99.99.99" field loses its slash and leaves "12.03.  ".
            if (!filled_by_paste && rules.accepts(position, character)) filled_by_paste = !type(character);
            continue;
        }
        filled_by_paste = false;
        ending_key = code;
        // A case that changes the text breaks out to the show below; one that only moves the
        // cursor continues, since the loop's start places it.
        switch (ending_key) {
            case key::kEnter: return Move::next_or_end;
            case key::kDown:
            case key::kTab: return Move::next;
            case key::kUp: return Move::previous;
            case key::kPageUp:
            case key::kPageDown:
            case key::kEscape: return Move::end;
            case key::kInsert: insert_mode_ = !insert_mode_; continue;
            case key::kHome: position = first; continue;
            case key::kEnd: {
                // Just after the last character that is not blank, at most the last position.
                std::size_t target = first;
                for (std::size_t index = first; index < text.size(); ++index)
                    if (rules.editable(index) && text[index] != ' ') target = index + 1;
                const std::size_t after = rules.editable_from(target);
                // With "12.  .  " the target 2 is a point, so the cursor goes to 3; in a full
                // field nothing follows, and it goes to the last editable position.
                position = after == std::string::npos ? rules.editable_before(text.size()) : after;
                continue;
            }
            case key::kLeft:
                if (const std::size_t before = rules.editable_before(position); before != std::string::npos)
                    position = before;
                continue;
            case key::kRight:
                if (const std::size_t after = rules.editable_from(position + 1); after != std::string::npos)
                    position = after;
                continue;
            // Backspace steps over fixed characters: from 3 in "12.34.56" it goes to 1 and gives
            // "1 .34.56".
            case key::kBackspace: {
                const std::size_t before = rules.editable_before(position);
                if (before == std::string::npos) continue;
                position = before;
                delete_at(position);
                break;
            }
            case key::kDelete: delete_at(position); break;
            default: {
                // Any other key the position does not take is ignored, and the wait goes on.
                if (!rules.accepts(position, ending_key)) continue;
                // Typing into the last position goes on as Enter does.
                if (!type(ending_key)) return Move::next_or_end;
                continue;
            }
        }
        show(field);
    }
}

}  // namespace kalendici::entry
