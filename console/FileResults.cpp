#include "console/FileResults.h"

#include "console/Json.h"
#include "link/DeviceText.h"

namespace kavos::console {
namespace {

const char* ResultWord(FileEnd end) {
  switch (end) {
    case FileEnd::kStored: return "stored";
    case FileEnd::kEmpty: return "empty";
    case FileEnd::kDeleted: return "deleted";
    case FileEnd::kSkipped: return "skipped";
    case FileEnd::kRefused: return "refused";
    case FileEnd::kFailed: return "failed";
  }
  return "failed";
}

// A path in UTF-8 on every system, as JSON text must be.
std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::string JsonObject(const FileResult& result, const Target& target) {
  std::string object = "{\"name\": " + JsonString(ReadableText(result.name)) +
                       ", \"result\": " + JsonString(ResultWord(result.end));
  switch (result.end) {
    case FileEnd::kStored:
      object += ", \"path\": " + JsonString(Utf8Path(result.path)) +
                ", \"bytes\": " + std::to_string(result.bytes);
      break;
    case FileEnd::kSkipped: object += ", \"code\": " + std::to_string(result.code); break;
    case FileEnd::kRefused:
      object += ", \"message\": " + JsonString(ReadableText(result.cause));
      break;
    case FileEnd::kFailed:
      object += ", \"message\": " + JsonString(CauseInWords(result.reason, result.cause, target));
      break;
    case FileEnd::kEmpty:
    case FileEnd::kDeleted: break;
  }
  return object + "}";
}

}  // namespace

std::string DeviceSkippedMessage(const std::string& deviceName, Errand errand) {
  return "the device skipped " + ReadableText(deviceName) +
         (errand == Errand::kDownload ? ": not downloaded" : ": not deleted");
}

void PrintJsonResults(const std::vector<FileResult>& results,
                      const std::vector<std::string>& unreached, const Target& target,
                      std::ostream& out) {
  std::vector<std::string> objects;
  for (const FileResult& result : results) objects.push_back(JsonObject(result, target));
  for (const std::string& name : unreached) {
    objects.push_back("{\"name\": " + JsonString(ReadableText(name)) +
                      ", \"result\": \"not attempted\"}");
  }
  out << "[";
  for (std::size_t i = 0; i < objects.size(); ++i) out << (i == 0 ? "\n  " : ",\n  ") << objects[i];
  out << (objects.empty() ? "]\n" : "\n]\n");
}

}  // namespace kavos::console
