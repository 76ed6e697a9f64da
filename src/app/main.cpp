#include "app/kalendic.h"
#include "platform/runtime_options.h"

int main(int argc, char** argv) {
    return kalendici::app::run_program(kalendici::platform::split_command_line(argc, argv));
}
