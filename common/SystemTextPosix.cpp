/*
 * Gives the C++ library's own message for the error, unchanged.
 */
#include "common/SystemText.h"

namespace kavos {

std::string SystemText(const std::error_code& error) { return error.message(); }

}  // namespace kavos
