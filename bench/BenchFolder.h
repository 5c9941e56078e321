// A temporary folder of a benchmark's own, removed at its end: settings for a
// device on 127.0.0.1, a download folder "dl", the register.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "records/RecordsFolder.h"

namespace kavos::bench {

class BenchFolder {
 public:
  BenchFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("kavos-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(path_ / "dl");
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The records in this folder, chosen as the program chooses them at its start.
  RecordsFolder Records() const { return ChooseRecordsFolder(path_, PerUserFolder()); }

  void WriteSettings(uint16_t port) const {
    std::ofstream(path_ / "inici.ini", std::ios::binary)
        << "[KAVOS]\r\nip=127.0.0.1\r\nport=" << port << "\r\nDir=" << (path_ / "dl").string()
        << "/\r\n";
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kavos::bench
