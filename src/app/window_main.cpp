#include "app/kalendic.h"
#include "app/runtime_options.h"
#include "app/window_console_factory.h"

// kalendic-gui: the program in a desktop window, where keys are always typed into the window.
int main(int argc, char** argv) {
    using namespace kalendici::app;
    return run_program(split_command_line(argc, argv), open_window_console, true, Interrupt::ends_the_run);
}
