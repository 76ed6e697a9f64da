/*
 * Hands the arguments after the program's name to run_companion and returns its status.
 */
#include <string>
#include <vector>

#include "companion/companion.h"

int main(int argc, char** argv) {
    return kalendici::companion::run_companion(std::vector<std::string>(argv + 1, argv + argc));
}
