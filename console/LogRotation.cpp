/*
 * Decides by sizes alone when a log must be moved aside and lists the renames for it, touching no
 * file itself.
 */
#include "console/LogRotation.h"

#include <algorithm>
#include <string>

namespace kavos::console {
namespace {

// LOG.n; LOG itself for 0.
std::filesystem::path Copy(const std::filesystem::path& log, int number) {
  if (number == 0) return log;
  std::filesystem::path copy = log;
  copy += "." + std::to_string(number);
  return copy;
}

}  // namespace

bool RotationDue(std::uintmax_t logSize, std::uintmax_t lineSize, std::uintmax_t bound) {
  // Capped so the unsigned subtraction cannot wrap: with bound 100, a log of 90 takes 10 bytes,
  // not 11.
  return logSize > 0 && lineSize > bound - std::min(logSize, bound);
}

std::vector<LogRename> RotationRenames(const std::filesystem::path& log, int kept) {
  std::vector<LogRename> renames;
  for (int number = kept; number > 0; --number) {
    renames.push_back({Copy(log, number - 1), Copy(log, number)});
  }
  return renames;
}

}  // namespace kavos::console
