#include "operations/Outcome.h"

#include <filesystem>
#include <stdexcept>

#include "common/Errors.h"

namespace kavos {
namespace {

Failure FailureOf(const std::exception& error) {
  if (dynamic_cast<const InOutError*>(&error) != nullptr) return Failure::kLocal;
  if (dynamic_cast<const std::filesystem::filesystem_error*>(&error) != nullptr) {
    return Failure::kLocal;
  }
  if (dynamic_cast<const std::out_of_range*>(&error) != nullptr) return Failure::kListChanged;
  return Failure::kConnection;
}

}  // namespace

void FailWith(Outcome& outcome, const std::exception& error) {
  outcome.failure = FailureOf(error);
  if (outcome.cause.empty() || outcome.failure != Failure::kConnection) {
    outcome.cause = error.what();
  }
}

FileResult FailedFileResult(const Outcome& outcome) {
  const FileEnd end = outcome.failure == Failure::kRefused ? FileEnd::kRefused : FileEnd::kFailed;
  return {.end = end, .name = outcome.file, .cause = outcome.cause};
}

}  // namespace kavos
