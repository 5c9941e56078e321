/*
 * Puts the ends of get and delete into words, as single message lines or as one JSON array that is
 * built whole before it is written. Names and refusal texts from the device pass through
 * ReadableText either way, local paths through Utf8Path. SetAsideCause serves both the message
 * line and the JSON object, so the two give the same reason.
 */
#include "console/FileResults.h"

#include "console/Json.h"
#include "link/DeviceText.h"

namespace kavos::console {
namespace {

// Why a file was set aside: the device's own text for a refusal, else the engine's words.
std::string SetAsideCause(const FileResult& result) {
  if (result.reason == Reason::kDeviceText) {
    return "the device refused it: " + ReadableText(result.cause);
  }
  return result.cause;
}

const char* ResultWord(FileEnd end) {
  switch (end) {
    case FileEnd::kStored: return "stored";
    case FileEnd::kEmpty: return "empty";
    case FileEnd::kDeleted: return "deleted";
    case FileEnd::kSkipped: return "skipped";
    case FileEnd::kRefused: return "refused";
    case FileEnd::kFailed: return "failed";
    case FileEnd::kSetAside: return "set aside";
  }
  // Reached by a value that no case names; with no default label, a compiler can warn when a new
  // FileEnd lacks its word.
  return "failed";
}

// A path in UTF-8 on every system, as JSON text must be.
std::string Utf8Path(const std::filesystem::path& path) {
  // u8string gives UTF-8 whatever the system's code page, but as char8_t, hence the copy into a
  // std::string.
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

Json ResultObject(const FileResult& result, const Target& target) {
  // The ordered Json keeps name and result ahead of whatever the switch adds.
  Json object =
      Json::object({{"name", ReadableText(result.name)}, {"result", ResultWord(result.end)}});
  switch (result.end) {
    case FileEnd::kStored:
      object["path"] = Utf8Path(result.path);
      object["bytes"] = result.bytes;
      break;
    case FileEnd::kSkipped: object["code"] = result.code; break;
    case FileEnd::kRefused: object["message"] = ReadableText(result.cause); break;
    case FileEnd::kFailed:
      object["message"] = CauseInWords(result.reason, result.cause, target);
      break;
    case FileEnd::kSetAside: object["message"] = SetAsideCause(result); break;
    case FileEnd::kEmpty:
    case FileEnd::kDeleted: break;
  }
  return object;
}

}  // namespace

std::string SetAsideMessage(const FileResult& result) {
  return "set aside " + ReadableText(result.name) + ": " + SetAsideCause(result);
}

std::string DeviceSkippedMessage(const std::string& deviceName, FileAction action) {
  return "the device skipped " + ReadableText(deviceName) +
         (action == FileAction::kDownload ? ": not downloaded" : ": not deleted");
}

void PrintJsonResults(const std::vector<FileResult>& results,
                      const std::vector<std::string>& unreached, const Target& target,
                      std::ostream& out) {
  // An explicit array, since a default Json is null: with no results and no names this prints []
  // and not null.
  Json objects = Json::array();
  for (const FileResult& result : results) objects.push_back(ResultObject(result, target));
  for (const std::string& name : unreached) {
    objects.push_back(Json::object({{"name", ReadableText(name)}, {"result", "not attempted"}}));
  }
  WriteJson(objects, out);
}

}  // namespace kavos::console
