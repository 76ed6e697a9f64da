/*
 * Turns the one parameter into a mode and a window length; the whole-word options are settled
 * first and return before any number is read.
 */
#include "app/parameter.h"

#include "birthdays/window_length.h"

namespace kalendici::app {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

Choice read_parameter(std::string_view UPITNIK) {
    Choice choice;
    if (UPITNIK == "--help" || UPITNIK == "-h" || UPITNIK == "--version") {
        choice.mode = UPITNIK == "--version" ? Mode::version : Mode::help;
        choice.usual_option = true;
        return choice;
    }
    choice.BRDANA = birthdays::window_length(UPITNIK);
    // Entry is tested before help, so "14/?/u" opens the entry mode.
    if (contains(UPITNIK, "/u") || contains(UPITNIK, "/U"))
        choice.mode = Mode::entry;
    else if (contains(UPITNIK, "/?") || contains(UPITNIK, "/h") || contains(UPITNIK, "/H"))
        choice.mode = Mode::help;
    return choice;
}

}  // namespace kalendici::app
