// The field editor: GET fields on the screen, each bound by name to a text variable, then edited
// in order by READ. It writes nothing outside its fields (no status display), leaves the
// cursor's visibility to the caller and keeps the cursor at the editing position, so that the
// terminal shows it there. While READ edits, a click in a field stands for the keys that take
// the cursor there: Up or Down to that field, then Home and Right to that position (a fixed
// character sends it on to the next position that takes one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace kalendici::entry {

// A text variable a field can be bound to, found by its name without regard to case.
struct NamedVariable {
    std::string_view name;
    std::string& value;
};

class FieldEditor {
public:
    FieldEditor(platform::Console& console, std::vector<NamedVariable> variables);

    // GET: a field at the cursor for the named variable, as wide as its text, shown at once in
    // the current colour. In the picture "9" takes a digit and "X" any printable character;
    // every other character is fixed: shown, passed over by the cursor, never typed over.
    // Positions past the picture, and every position of a field without one, take any printable
    // character.
    void GET(std::string_view variable_name, std::string_view picture = {});
    // The last defined field takes these colours and is shown again in them.
    void COLOR(std::string_view colours);
    // READ: edits the fields in order from the first and answers the key that ended the edit
    // (Enter or a typed character on the last field, PgUp, PgDn, Esc), which is also the
    // console's last key. The variables hold the texts as shown at every moment.
    int READ();
    // Empties the field list.
    void CLEAR();

private:
    struct Field {
        int row;
        int column;
        std::string* value;
        std::string picture;
        platform::ColourPair colour;
    };
    // Where a key sends the edit: Enter and typing into the last position go on to the next
    // field or, on the last one, end the edit; Down and Tab go on but stay on the last field.
    enum class Move { next_or_end, next, previous, end };

    Move edit(Field& field, int& ending_key);
    void show(const Field& field) const;
    // The clicks into every field, taken against the field `current` being edited.
    void offer_clicks(std::size_t current);

    platform::Console& console_;
    std::vector<NamedVariable> variables_;
    std::vector<Field> fields_;
    bool insert_mode_ = false;
    platform::ClickArea clicks_;
};

}  // namespace kalendici::entry
