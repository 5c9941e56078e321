// The device emulator running in the test's process, on a thread of its own,
// on 127.0.0.1 and a free port. Its verbose log is kept and printed when the
// test has failed, so the exchanges that led there can be read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "emulator/Emulator.h"

namespace kavos::test {

class EmulatorUnderTest {
 public:
  using Adjust = std::function<void(emulator::EmulatorOptions&)>;

  explicit EmulatorUnderTest(const std::filesystem::path& folder, const Adjust& adjust = nullptr) {
    emulator::EmulatorOptions options;
    options.folder = folder;
    options.port = 0;
    options.verbose = true;
    if (adjust) adjust(options);
    // Tests reach only this machine.
    if (options.address != "127.0.0.1") throw std::logic_error("tests serve on 127.0.0.1 only");
    emulator_ = std::make_unique<emulator::Emulator>(options, &log_);
  }
  ~EmulatorUnderTest() {
    emulator_->Stop();
    if (testing::Test::HasFailure()) std::cout << "Emulator log:\n" << log_.str();
  }
  EmulatorUnderTest(const EmulatorUnderTest&) = delete;
  EmulatorUnderTest& operator=(const EmulatorUnderTest&) = delete;

  uint16_t Port() const { return emulator_->Port(); }

  // The log so far; stops the emulator first, so no line is being written.
  std::string StopAndReadLog() {
    emulator_->Stop();
    return log_.str();
  }

 private:
  std::ostringstream log_;
  std::unique_ptr<emulator::Emulator> emulator_;
};

}  // namespace kavos::test
