#include "console/ProgramFolder.h"

#include <system_error>

namespace kavos::console {

std::filesystem::path ProgramFolder(const char* argv0) {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) program = std::filesystem::absolute(argv0, error);
  return program.parent_path();
}

}  // namespace kavos::console
