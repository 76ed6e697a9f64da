/*
 * Splits the arguments once, then either gives the process over to the window program or runs the
 * calendar here.
 */
#include "app/console_factory.h"
#include "app/kalendic.h"
#include "app/runtime_options.h"
#include "app/window_program.h"

int main(int argc, char** argv) {
    using namespace kalendici::app;
    const CommandLine command_line = split_command_line(argc, argv);
    if (command_line.runtime.gui) return start_window_program(argv);
    return run_program(command_line, open_console, streams_are_terminal(), Interrupt::ignored);
}
