// The register of downloaded names: any bytes as downloaded.txt, loaded, one name added, and
// loaded again into a fresh register.
//
// Input: byte 0 is the added name's length n; the next n bytes (or fewer, when the input is
// shorter) are the name, with every CR, LF and Ctrl-Z (26) taken out, because a name holding
// them cannot come back as one name; the rest is the file.
//
// Checked: a load gives names free of LF, CR and Ctrl-Z; a file with no CR and no Ctrl-Z splits
// at each LF (a last line without one counts when not empty); after the addition, the file
// loads as every name of the first load followed by the added one, in order; the register
// finds each of them; nothing but downloaded.txt is left in the folder.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "records/DownloadedRegister.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr char kCtrlZ = 26;

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  KAVOS_FUZZ_CHECK(file != nullptr);
  KAVOS_FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  KAVOS_FUZZ_CHECK(std::fclose(file) == 0);
}

// The plain case: lines end at LF, and a last line without one still counts.
Names SplitAtLineFeeds(std::string_view bytes) {
  Names names;
  while (!bytes.empty()) {
    const std::size_t lineFeed = bytes.find('\n');
    names.emplace_back(bytes.substr(0, lineFeed));
    if (lineFeed == std::string_view::npos) break;
    bytes.remove_prefix(lineFeed + 1);
  }
  return names;
}

void CheckNames(const kavos::DownloadedRegister& downloaded, const Names& expected) {
  if (downloaded.Names() != expected) {
    for (const std::string& name : expected) kavos::fuzz::PrintBytes("expected", name);
    for (const std::string& name : downloaded.Names()) kavos::fuzz::PrintBytes("loaded", name);
  }
  KAVOS_FUZZ_CHECK(downloaded.Names() == expected);
  KAVOS_FUZZ_CHECK(downloaded.Count() == expected.size());
  for (const std::string& name : expected) KAVOS_FUZZ_CHECK(downloaded.IsDownloaded(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nameLength = std::min<std::size_t>(data[0], size - 1);
  std::string added(input.substr(1, nameLength));
  std::erase_if(added, [](char c) { return c == '\r' || c == '\n' || c == kCtrlZ; });
  const std::string_view fileBytes = input.substr(1 + nameLength);

  kavos::fuzz::ScratchFolder::Empty();
  const fs::path file = kavos::fuzz::ScratchFolder::Path() / "downloaded.txt";
  WriteFile(file, fileBytes);

  kavos::DownloadedRegister first(file);
  first.Load();
  Names names = first.Names();
  for (const std::string& name : names) {
    KAVOS_FUZZ_CHECK(name.find_first_of(std::string_view("\r\n\x1A", 3)) == std::string::npos);
  }
  if (fileBytes.find_first_of(std::string_view("\r\x1A", 2)) == std::string_view::npos) {
    CheckNames(first, SplitAtLineFeeds(fileBytes));
  }

  first.Add(added);
  names.push_back(added);
  CheckNames(first, names);

  kavos::DownloadedRegister second(file);
  second.Load();
  CheckNames(second, names);

  // Nothing beside the register but its lock file: no temporary file is left.
  for (const auto& entry : fs::directory_iterator(kavos::fuzz::ScratchFolder::Path())) {
    KAVOS_FUZZ_CHECK(entry.path().filename() == "downloaded.txt" ||
                     entry.path().filename() == "downloaded.txt.lock");
  }
  return 0;
}
