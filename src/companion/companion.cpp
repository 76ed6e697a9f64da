/*
 * Takes the program from its arguments to its exit status. The process is prepared first, then the
 * command line is read, and one of three things follows: the version, a help text or the command's
 * own run. Exceptions derived from std::exception that any of these lets out end here as an error
 * message and a status.
 */
#include "companion/companion.h"

#include <algorithm>
#include <new>

#include "companion/command_line.h"
#include "companion/output.h"
#include "platform/base/messages.h"
#include "platform/base/plain_text.h"
#include "platform/base/process_start.h"
#include "platform/base/version.h"

namespace kalendici::companion {

namespace {

constexpr std::string_view kUsage =
    "Uporaba: kalendici [--table DATOTEKA] NAREDBA [OPCIJE] [ARGUMENTI]\n"
    "\n"
    "Rođendani iz tablice programa kalendic (Kalendic.dbf u trenutnom direktoriju) bez zaslona.\n"
    "\n"
    "Naredbe:\n";

constexpr std::string_view kOptions =
    "\n"
    "Opcije:\n"
    "  --table DATOTEKA  tablica rođendana umjesto Kalendic.dbf u trenutnom direktoriju\n"
    "  -h, --help        ova pomoć; kalendici NAREDBA --help za pomoć jedne naredbe\n"
    "  --version         inačica programa\n"
    "\n"
    "Izlazni status: 0 uspjeh, 1 tablica ili ulaz ne mogu se koristiti, 2 neispravan naredbeni redak.\n";

std::string general_help() {
    std::string help(kUsage);
    for (const Command* command : commands()) {
        std::string name(command->name);
        // Pads the name to 10 characters, or by two blanks if it is longer than 8: a name of 4
        // letters gets 6 blanks, one of 9 gets 2, so the summary never touches the name.
        name.resize(std::max<std::size_t>(name.size() + 2, 10), ' ');
        help += "  " + name + std::string(command->summary) + "\n";
    }
    return help + std::string(kOptions);
}

}  // namespace

int run_companion(const std::vector<std::string>& arguments) {
    platform::set_program_name("kalendici");
    // Under a file-size limit a write past it fails with EFBIG and takes the path of a full
    // disk (the new file removed, the old one kept), instead of the signal ending the program
    // with its new file left behind.
    platform::prepare_process(platform::InterruptSignal::ends_the_process);
    try {
        const CommandLine line = read_command_line(arguments);
        // Version wins over help when both are given, and either wins over a command, which is
        // then not run.
        if (line.version) {
            write_text("kalendici " + std::string(platform::kProgramVersion) + "\n");
            return 0;
        }
        if (line.help) {
            write_text(line.command == nullptr ? general_help() : std::string(line.command->help));
            return 0;
        }
        return line.command->run(line.invocation);
    } catch (const UsageError& error) {
        // A UsageError is a std::exception too, so its handler must stand before the general one,
        // or the status would be 1 instead of 2.
        platform::write_error_message(error.what());
        return 2;
    } catch (const std::bad_alloc&) {
        platform::write_error_message(platform::message(platform::Message::out_of_memory));
        return 1;
    } catch (const std::exception& error) {
        platform::write_error_message(error.what());
        return 1;
    }
}

}  // namespace kalendici::companion
