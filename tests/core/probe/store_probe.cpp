// Stores one downloaded file through the engine and registers it, so a test can
// trace the system calls of exactly that. Usage: kavos_store_probe FOLDER
// (FOLDER holds dl/ for the file and reg/ for the register).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "link/TcpClient.h"
#include "operations/EngineStepsForTests.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kavos_store_probe FOLDER\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    kavos::EngineState state(folder / "reg" / "downloaded.txt");
    state.Downloaded.Load();
    state.DownloadDir = (folder / "dl").string() + "/";
    state.CurrentName = "file.bin";
    constexpr std::string_view kContent = "the file's bytes";
    std::copy(kContent.begin(), kContent.end(), state.FileBuffer.get());
    state.FileLength = static_cast<uint32_t>(kContent.size());

    kavos::TcpClient unused;
    kavos::VectorEntryList list;
    kavos::OperationHost host;
    kavos::Engine engine(unused, state, list, host);
    kavos::EngineStepsForTests(engine).StoreFile();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "store failed: %s\n", error.what());
    return 1;
  }
}
