#include "app/kalendic.h"
#include "app/runtime_options.h"

int main(int argc, char** argv) { return kalendici::app::run_program(kalendici::app::split_command_line(argc, argv)); }
