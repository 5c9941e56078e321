// The system's words for an error (a refused connection, a reset one), in UTF-8 as every text of
// the programs is. Windows gives a program these words in its own language and its ANSI code
// page ("Spojení odmítnuto." in code page 1250 on a Czech system), and the C++ runtime and Asio
// pass them on so; a pipe, a log file or the window would then get other bytes than the
// program's own UTF-8 around them.
#pragma once

#include <string>
#include <system_error>

namespace kavos {

// error.message() in UTF-8: on Windows converted from the ANSI code page where it is not UTF-8
// already; elsewhere as it is (the messages of the C library's locale, which is UTF-8 or ASCII).
std::string SystemText(const std::error_code& error);

}  // namespace kavos
