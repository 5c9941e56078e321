// The help texts of kavos and of kavosw, its twin without a console window: the general one
// and each command's. The manual page is made from them (help2man).
#pragma once

#include <string>

#include "console/ConsoleOptions.h"

namespace kavos::console {

// The usage, what the program is for, its commands and options, and its exit codes.
std::string GeneralHelp(Program program);

// A command's help, its usage lines naming the program that reads the command line.
std::string CommandHelp(Command command, Program program);

}  // namespace kavos::console
