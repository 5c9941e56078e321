#include "console/Json.h"

#include <string>

namespace kavos::console {
namespace {

constexpr int kIndentPerLevel = 2;
constexpr int kOnOneLine = -1;  // the level of what stands inside an object written on one line

// A number, a string, true, false or null, as nlohmann/json writes it.
std::string Scalar(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// `value` at `level`, 0 for the outermost value: its items on lines of their own when it is the
// outermost value or an array (and not empty), else on one line, parted by ", ".
void WriteAt(const Json& value, int level, std::ostream& out) {
  if (!value.is_structured()) {
    out << Scalar(value);
    return;
  }
  const bool onLines = level != kOnOneLine && !value.empty() && (level == 0 || value.is_array());
  const std::string lineStart =
      onLines ? "\n" + std::string(kIndentPerLevel * (level + 1), ' ') : "";
  out << (value.is_object() ? "{" : "[");
  for (auto item = value.begin(); item != value.end(); ++item) {
    if (item != value.begin()) out << (onLines ? "," : ", ");
    out << lineStart;
    if (value.is_object()) out << Scalar(item.key()) << ": ";
    WriteAt(item.value(), onLines ? level + 1 : kOnOneLine, out);
  }
  if (onLines) out << "\n" << std::string(kIndentPerLevel * level, ' ');
  out << (value.is_object() ? "}" : "]");
}

}  // namespace

void WriteJson(const Json& value, std::ostream& out) {
  WriteAt(value, 0, out);
  out << "\n";
}

}  // namespace kavos::console
