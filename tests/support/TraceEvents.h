// A wire trace's events as two runs of the same exchange share them: the comments, the times
// and the connects' targets and clock times left out.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kavos::test {

inline std::vector<std::string> TraceEvents(const std::string& trace) {
  static const std::regex time(R"(^ *\d+\.\d{3} )"), connect(R"(^connect .*)");
  std::vector<std::string> events;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with('#')) continue;
    line = std::regex_replace(line, time, "");
    events.push_back(std::regex_replace(line, connect, "connect"));
  }
  return events;
}

inline std::vector<std::string> TraceFileEvents(const std::filesystem::path& trace) {
  std::ifstream in(trace, std::ios::binary);
  return TraceEvents(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace kavos::test
