#include "app/kalendic.h"

#include <csignal>
#include <filesystem>
#include <new>
#include <string>

#include "app/parameter.h"
#include "birthdays/birthday_table.h"
#include "entry/entry_mode.h"
#include "help/help.h"
#include "platform/base/messages.h"
#include "platform/base/plain_text.h"
#include "platform/base/standard_descriptors.h"
#include "platform/base/version.h"
#include "platform/console/input_closed.h"
#include "platform/console/plain_console.h"
#include "platform/console/vestiges.h"
#include "platform/pixel/png_snapshots.h"
#include "reminder/reminder_screen.h"

namespace kalendici::app {

namespace {

constexpr std::string_view kTooLittleMemory = " \xFE Premalo slobodne memorije!";
constexpr std::string_view kNoVga = " \xFE 'Kalendici' zahtijevaju VGA graficku karticu!";

// Both checks run, memory first; a failed check is reported by its console line.
bool machine_passes_checks(platform::Console& console) {
    int ERR = 0;  // ERR (errors): the checks that failed
    if (platform::vestiges::MEMSIZE(console, false) < 600) {
        console.new_line(kTooLittleMemory);
        ++ERR;
    }
    if (!platform::vestiges::ISVGA(console)) {
        console.new_line(kNoVga);
        ++ERR;
    }
    if (ERR > 0) {
        console.new_line();
        console.new_line();
        console.tone(60, 10);
    }
    return ERR == 0;
}

}  // namespace

int KALENDIC(platform::Console& console, const std::vector<std::string>& arguments, bool on_terminal) {
    if (!machine_passes_checks(console)) return 0;
    // UPITNIK (question mark): the program's parameter, its first argument.
    const std::string UPITNIK = arguments.empty() ? std::string() : arguments.front();
    const Choice choice = read_parameter(UPITNIK);
    switch (choice.mode) {
        case Mode::entry: {
            const std::filesystem::path table_file = birthdays::ensure_table_file();
            if (!on_terminal) {
                platform::write_error_message(platform::message(platform::Message::entry_needs_terminal));
                return 2;
            }
            entry::UNOS(console, table_file);
            break;
        }
        case Mode::help:
            // The help needs no table: one that cannot be made does not keep it back.
            try {
                if (!choice.usual_option) birthdays::ensure_table();
            } catch (const std::exception&) {
            }
            help::HELP(console);
            break;
        case Mode::version: console.write_line("kalendic " + std::string(platform::kProgramVersion)); break;
        case Mode::reminder: reminder::show_reminder(console, choice.BRDANA, birthdays::ensure_table_file()); break;
    }
    return 0;
}

int run_program(const CommandLine& command_line, ConsoleOpener open, bool takes_keys, Interrupt interrupt) {
    platform::open_closed_standard_descriptors();
    if (interrupt == Interrupt::ignored) std::signal(SIGINT, SIG_IGN);
    // Under a file-size limit a write past it fails with EFBIG, and takes the same clean path as
    // a full disk, instead of the signal ending the program in the middle of a change.
    std::signal(SIGXFSZ, SIG_IGN);
    int status = 0;
    try {
        // The console is gone, and the screen given back, before a handler below runs. The
        // usual options only print: they need neither a terminal nor a display.
        const bool only_prints = !command_line.program_arguments.empty() &&
                                 read_parameter(command_line.program_arguments.front()).usual_option;
        const std::unique_ptr<platform::Console> console =
            only_prints ? std::make_unique<platform::PlainConsole>() : open(command_line.runtime);
        if (command_line.runtime.png_file && !only_prints)
            platform::attach_png_snapshots(*console, *command_line.runtime.png_file, platform::write_error_message);
        status = KALENDIC(*console, command_line.program_arguments, takes_keys);
    } catch (const platform::InputClosed&) {
        // The terminal went away, or the window was closed: nobody is left to show anything to.
    } catch (const std::bad_alloc&) {
        platform::write_error_message(platform::message(platform::Message::out_of_memory));
        status = 1;
    } catch (const std::exception& error) {
        platform::write_error_message(error.what());
        status = 1;
    }
    return status;
}

}  // namespace kalendici::app
