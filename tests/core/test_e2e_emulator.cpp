// The device emulator on the wire: what it lists, how it sends a file, which
// names it refuses, how it reads commands that arrive in pieces, and that
// each fault puts on the wire exactly what it promises, since the window's
// rounds would pass just as well with a fault that did nothing.
#include <thread>

#include "common/Errors.h"
#include "emulator/EmulatorOptions.h"
#include "link/Protocol.h"
#include "link/ResponseReader.h"
#include "link/TcpClient.h"
#include "support/EmulatorUnderTest.h"
#include "support/ReadString.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;

// One byte more than the client's receive buffer holds.
constexpr std::size_t kOversizedLength = kReceiveBufferSize + 1;
using namespace std::chrono_literals;

struct Reply {
  int code = 0;
  std::string payload;
  bool operator==(const Reply&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reply& reply) {
  return out << reply.code << " \"" << reply.payload << "\"";
}

// A connection to the emulator that writes bytes and reads one response.
class Link {
 public:
  explicit Link(uint16_t port, std::chrono::milliseconds readTimeout = 2s) {
    client_.Host = "127.0.0.1";
    client_.Port = port;
    client_.ReadTimeout = readTimeout;
    client_.Connect(2s);
  }

  void Write(std::string_view bytes) { client_.Write(bytes); }
  Reply Read() {
    ResponseState state;
    ReadTextResponse(client_, state);
    return {state.ResponseCode, state.ResponseText};
  }
  Reply Ask(std::string_view bytes) {
    Write(bytes);
    return Read();
  }
  std::string ReadRaw(std::size_t n) { return ReadString(client_, n); }
  TcpClient& Client() { return client_; }

 private:
  TcpClient client_;
};

const Reply kGoAhead{kCodeContinue, ""};
const Reply kEnd{kCodeEnd, ""};

std::string Numbered(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('0' + i % 10);
  return bytes;
}

class EmulatorWire : public testing::Test {
 protected:
  TempDir folder;
};

TEST_F(EmulatorWire, ListsRegularFilesOfTheNameDotExtFormWithTheirSizes) {
  TempDir outside;
  WriteBytes(outside / "secret.txt", "secret");
  WriteBytes(folder / "b.txt", "12345");
  WriteBytes(folder / "a.csv", "");
  fs::resize_file(folder / "a.csv", 12'345'678'901);  // sparse: 11 digits, the last 10 shown
  for (const char* name : {"two.dots.txt", "noext", ".abc", "long.text"})
    WriteBytes(folder / name, "x");
  fs::create_directory(folder / "sub.dir");
  const bool linked = MakeSymlink(outside / "secret.txt", folder / "link.txt");

  EmulatorUnderTest device(folder.path());
  Link link(device.Port());
  EXPECT_EQ(link.Ask(kListFirst), (Reply{kCodeContinue, "a.csv2345678901"}));
  EXPECT_EQ(link.Ask(kListNext), (Reply{kCodeContinue, "b.txt         5"}));
  EXPECT_EQ(link.Ask(kListNext), kEnd);
  EXPECT_EQ(link.Ask(kListNext), kEnd);
  EXPECT_EQ(link.Ask(kTest), (Reply{kCodeContinue, "KAVOS emulator, 2 soubor\xF9"}));

  const std::string log = device.StopAndReadLog();
  for (const char* name : {"two.dots.txt", "noext", ".abc", "long.text", "sub.dir", "link.txt"}) {
    if (name == std::string_view("link.txt") && !linked) continue;  // no link made here
    EXPECT_NE(log.find(std::string("warning: left out \"") + name + "\""), std::string::npos)
        << name;
  }
}

// The folder's names are local (UTF-8 on Linux) and the device's are in code page 1250: a
// name is listed, served and deleted in code page 1250, and a name without such a form is left
// out with one line on the log.
TEST_F(EmulatorWire, ServesTheFoldersNamesInCodePage1250) {
  const std::string czech = "\x9elu\x9dou\xe8k\xfd.txt";  // žluťoučký.txt
  WriteBytes(folder.path() / fs::path(u8"žluťoučký.txt"), "hello");
  WriteBytes(folder.path() / fs::path(u8"日本.txt"), "far east");
  WriteBytes(folder / "a.txt", "a");
#ifndef _WIN32
  WriteBytes(folder / czech, "raw");  // bytes that are no UTF-8, as an earlier client stored names
#endif

  EmulatorUnderTest device(folder.path());
  Link link(device.Port());
  EXPECT_EQ(link.Ask(kListFirst), (Reply{kCodeContinue, "a.txt         1"}));
  EXPECT_EQ(link.Ask(kListNext), (Reply{kCodeContinue, czech + "         5"}));
  EXPECT_EQ(link.Ask(kListNext), kEnd);

  ASSERT_EQ(link.Ask(kDownloadAnnounce), kGoAhead);
  EXPECT_EQ(link.Ask(czech), (Reply{1, "hello"}));
  EXPECT_EQ(link.Ask(kPacketTaken), kEnd);
  ASSERT_EQ(link.Ask(kDownloadAnnounce), kGoAhead);
  EXPECT_EQ(link.Ask("a\x81.txt").code, kCodeError) << "a byte code page 1250 leaves undefined";
  ASSERT_EQ(link.Ask(kDeleteAnnounce), kGoAhead);
  EXPECT_EQ(link.Ask(czech), kEnd);
  EXPECT_FALSE(fs::exists(folder.path() / fs::path(u8"žluťoučký.txt")));
  EXPECT_TRUE(fs::exists(folder.path() / fs::path(u8"日本.txt")));

  const std::string log = device.StopAndReadLog();
  const std::string leftOut =
      "warning: left out \"\xe6\x97\xa5\xe6\x9c\xac.txt\": the name has no "
      "code page 1250 form\n";
  EXPECT_NE(log.find(leftOut), std::string::npos) << log;
  EXPECT_EQ(log.find(leftOut), log.rfind(leftOut)) << "one line per listing";
}

// Each case downloads a whole file with "SS1" and checks every packet.
struct PacketCase {
  std::size_t packetSize;
  std::size_t fileSize;
};

void PrintTo(const PacketCase& c, std::ostream* out) { *out << c.packetSize << "/" << c.fileSize; }

class PacketSizes : public EmulatorWire, public testing::WithParamInterface<PacketCase> {};

TEST_P(PacketSizes, FileComesInNumberedPacketsThenTheEnd) {
  const auto [packetSize, fileSize] = GetParam();
  const std::string bytes = Numbered(fileSize);
  WriteBytes(folder / "f.bin", bytes);
  EmulatorUnderTest device(folder.path(), [&](auto& o) { o.packetSize = packetSize; });
  Link link(device.Port());
  ASSERT_EQ(link.Ask(kDownloadAnnounce), kGoAhead);
  const std::size_t packets = (fileSize + packetSize - 1) / packetSize;
  Reply reply = link.Ask("f.bin");
  for (std::size_t n = 1; n <= packets; ++n) {
    ASSERT_EQ(reply, (Reply{static_cast<int>(n), bytes.substr((n - 1) * packetSize, packetSize)}));
    reply = link.Ask(kPacketTaken);
  }
  EXPECT_EQ(reply, kEnd);
  EXPECT_EQ(link.Ask(kPacketFailed), kEnd);  // the end again, as the last response
}

INSTANTIATE_TEST_SUITE_P(Emulator, PacketSizes,
                         testing::Values(PacketCase{1024, 2500}, PacketCase{1024, 1024},
                                         PacketCase{kReceiveBufferSize, kOversizedLength},
                                         PacketCase{1, 3}, PacketCase{1024, 0}),
                         [](const auto& info) {
                           return std::to_string(info.param.packetSize) + "_" +
                                  std::to_string(info.param.fileSize);
                         });

TEST_F(EmulatorWire, PacketFailedSendsTheLastPacketAgain) {
  WriteBytes(folder / "f.bin", Numbered(250));
  EmulatorUnderTest device(folder.path(), [](auto& o) { o.packetSize = 100; });
  Link link(device.Port());
  link.Ask(kDownloadAnnounce);
  EXPECT_EQ(link.Ask("f.bin").code, 1);
  EXPECT_EQ(link.Ask(kPacketFailed).code, 1);
  EXPECT_EQ(link.Ask(kPacketTaken).code, 2);
  EXPECT_EQ(link.Ask(kPacketFailed).code, 2);
  EXPECT_EQ(link.Ask(kPacketTaken), (Reply{3, Numbered(250).substr(200)}));
}

// Names that are not plain, or not regular files in the folder, are refused
// for download and delete, and nothing in or outside the folder changes.
TEST_F(EmulatorWire, RefusesNamesThatAreNotPlainFilesInTheFolder) {
  WriteBytes(folder / "secret.txt", "outside the served folder");
  const fs::path served = folder / "served";
  fs::create_directories(served / "sub");
  WriteBytes(served / "sub" / "x.txt", "in a subfolder");
  const bool linked = MakeSymlink(folder / "secret.txt", served / "link.txt");

  EmulatorUnderTest device(served);
  Link link(device.Port());
  const std::string names[] = {".",
                               "..",
                               "../secret.txt",
                               "sub/x.txt",
                               "sub\\x.txt",
                               "c:secret.txt",
                               std::string("x.txt\0y", 7),
                               "link.txt",
                               "sub",
                               "missing.txt"};
  for (std::string_view announce : {kDownloadAnnounce, kDeleteAnnounce}) {
    for (const std::string& name : names) {
      ASSERT_EQ(link.Ask(announce), kGoAhead);
      EXPECT_EQ(link.Ask(name).code, kCodeError) << announce << " " << name;
    }
  }
  EXPECT_EQ(ReadBytes(folder / "secret.txt"), "outside the served folder");
  EXPECT_EQ(ReadBytes(served / "sub" / "x.txt"), "in a subfolder");
  EXPECT_EQ(fs::is_symlink(served / "link.txt"), linked);
}

TEST_F(EmulatorWire, DeleteRemovesTheNamedFileOnly) {
  WriteBytes(folder / "a.txt", "a");
  WriteBytes(folder / "b.txt", "b");
  EmulatorUnderTest device(folder.path());
  Link link(device.Port());
  ASSERT_EQ(link.Ask(kDeleteAnnounce), kGoAhead);
  EXPECT_EQ(link.Ask("a.txt"), kEnd);
  EXPECT_FALSE(fs::exists(folder / "a.txt"));
  EXPECT_TRUE(fs::exists(folder / "b.txt"));
  ASSERT_EQ(link.Ask(kDeleteAnnounce), kGoAhead);
  EXPECT_EQ(link.Ask("a.txt").code, kCodeError);
}

// Commands have no terminator: they are read as they arrive, split or joined.
TEST_F(EmulatorWire, ReadsCommandsAndNamesInPiecesOrJoined) {
  WriteBytes(folder / "a.txt", "hello");
  // A wide gap, so a busy machine cannot stretch the pause below beyond it.
  EmulatorUnderTest device(folder.path(), [](auto& o) { o.nameGap = 300ms; });
  Link link(device.Port());
  link.Write("NS_");
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(link.Ask("ALL"), (Reply{kCodeContinue, "a.txt         5"}));

  link.Write("TESTTEST");
  EXPECT_EQ(link.Read().code, kCodeContinue);
  EXPECT_EQ(link.Read().code, kCodeContinue);

  ASSERT_EQ(link.Ask(kDownloadAnnounce), kGoAhead);
  link.Write("a.");
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(link.Ask("txt"), (Reply{1, "hello"}));

  link.Write("SS_NSa.txt");  // a name right behind its announcement
  EXPECT_EQ(link.Read(), kGoAhead);
  EXPECT_EQ(link.Read(), (Reply{1, "hello"}));

  // An unknown word gets one refusal, and the next command is served.
  EXPECT_EQ(link.Ask("HELLO").code, kCodeError);
  EXPECT_EQ(link.Ask(kTest).code, kCodeContinue);
}

// ------------------------------------------------------------ faults on the wire

TEST_F(EmulatorWire, DuplicatePacketIsSentAgainForItsAcknowledgement) {
  WriteBytes(folder / "f.bin", Numbered(300));
  EmulatorUnderTest device(folder.path(), [](auto& o) {
    o.packetSize = 100;
    o.faults.duplicatePacket = 2;
  });
  Link link(device.Port());
  for (int round = 0; round < 2; ++round) {  // once in every download
    link.Ask(kDownloadAnnounce);
    std::vector<int> codes{link.Ask("f.bin").code};
    for (int i = 0; i < 4; ++i) codes.push_back(link.Ask(kPacketTaken).code);
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 2, 3, kCodeEnd}));
  }
}

// The fault hits the first sending of packet 2; "SS0" then gets it whole.
struct SpoiledPacket {
  const char* name;
  EmulatorUnderTest::Adjust adjust;
  std::function<void(Link&)> expectOnTheWire;
};

const SpoiledPacket kSpoiledPackets[] = {
    {"Silent", [](auto& o) { o.faults.silentPacket = 2; },
     [](Link& link) { EXPECT_THROW(link.ReadRaw(1), TcpError); }},
    {"Malformed", [](auto& o) { o.faults.malformedPacket = 2; },
     [](Link& link) {
       EXPECT_EQ(link.ReadRaw(kHeaderSize), "#1000002");
       // Nothing follows the header: the next bytes are the packet sent again.
     }},
    {"Oversized", [](auto& o) { o.faults.oversizedPacket = 2; },
     [](Link& link) {
       EXPECT_EQ(link.ReadRaw(kHeaderSize), std::to_string(kOversizedLength) + "0002");
       EXPECT_EQ(link.ReadRaw(kOversizedLength),
                 Numbered(200).substr(100) + std::string(kOversizedLength - 100, '#'));
     }},
};

void PrintTo(const SpoiledPacket& c, std::ostream* out) { *out << c.name; }

class SpoiledPacketTest : public EmulatorWire, public testing::WithParamInterface<SpoiledPacket> {};

TEST_P(SpoiledPacketTest, IsSpoiledOnceInEachDownload) {
  WriteBytes(folder / "f.bin", Numbered(200));
  EmulatorUnderTest device(folder.path(), [](auto& o) {
    o.packetSize = 100;
    GetParam().adjust(o);
  });
  Link link(device.Port(), 300ms);
  for (int round = 0; round < 2; ++round) {
    link.Ask(kDownloadAnnounce);
    ASSERT_EQ(link.Ask("f.bin").code, 1);
    link.Write(kPacketTaken);
    GetParam().expectOnTheWire(link);
    EXPECT_EQ(link.Ask(kPacketFailed), (Reply{2, Numbered(200).substr(100)}));
    EXPECT_EQ(link.Ask(kPacketTaken), kEnd);
  }
}

INSTANTIATE_TEST_SUITE_P(Emulator, SpoiledPacketTest, testing::ValuesIn(kSpoiledPackets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmulatorWire, CloseAfterCountsTheResponsesOfEachConnection) {
  EmulatorUnderTest device(folder.path(), [](auto& o) { o.faults.closeAfter = 2; });
  for (int connection = 0; connection < 2; ++connection) {
    Link link(device.Port());
    EXPECT_EQ(link.Ask(kTest).code, kCodeContinue);
    EXPECT_EQ(link.Ask(kTest).code, kCodeContinue);
    EXPECT_THROW(link.Read(), TcpError);
  }
}

struct Refusal {
  std::string_view command;
  std::optional<std::string> emulator::FaultSettings::*text;
};

TEST_F(EmulatorWire, RefusalsAnswerTheirCommandWithTheTextInCodePage1250) {
  for (const Refusal refusal :
       {Refusal{kDownloadAnnounce, &emulator::FaultSettings::refuseDownload},
        Refusal{kDeleteAnnounce, &emulator::FaultSettings::refuseDelete},
        Refusal{kListFirst, &emulator::FaultSettings::refuseList}}) {
    EmulatorUnderTest device(folder.path(), [&](auto& o) { o.faults.*refusal.text = "Zakázáno"; });
    Link link(device.Port());
    EXPECT_EQ(link.Ask(kTest).code, kCodeContinue);
    EXPECT_EQ(link.Ask(refusal.command), (Reply{kCodeError, "Zak\xE1z\xE1no"})) << refusal.command;
  }
}

// The same seed gives the same faults, so a failing run can be repeated.
TEST_F(EmulatorWire, RandomFaultsRepeatWithTheirSeed) {
  WriteBytes(folder / "f.bin", Numbered(1000));
  auto exchangesOfOneRun = [&] {
    EmulatorUnderTest device(folder.path(), [](auto& o) {
      o.packetSize = 100;
      o.faults.seed = 1;  // a long run: many draws to repeat
      o.faults.faultRate = 0.5;
    });
    // Downloads as the client does: "SS1" after a good packet, "SS0" after a
    // failed read, until the end, a refusal or a closed connection.
    try {
      // Only a silent packet may time out, never a slow response: that would
      // change the exchange and so the faults drawn after it.
      Link link(device.Port(), 500ms);
      std::string next(kDownloadAnnounce);
      for (int step = 0; step < 60; ++step) {
        try {
          const Reply reply = link.Ask(next);
          if (reply.code == kCodeEnd || reply.code == kCodeError) break;
          next = next == kDownloadAnnounce ? "f.bin" : kPacketTaken;
        } catch (const ConversionError&) {
          next = kPacketFailed;
        } catch (const TcpError&) {
          if (!link.Client().Connected()) break;
          next = kPacketFailed;
        }
      }
    } catch (const TcpError&) {
    }
    std::string exchanges;  // the log's exchange lines: the ports in it differ
    std::istringstream log(device.StopAndReadLog());
    for (std::string line; std::getline(log, line);) {
      if (line.find(" -> ") != std::string::npos) exchanges += line + "\n";
    }
    return exchanges;
  };
  const std::string first = exchangesOfOneRun();
  EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 10) << first;
  EXPECT_NE(first.find("[fault: "), std::string::npos) << first;
  EXPECT_EQ(exchangesOfOneRun(), first);
}

// ------------------------------------------------------------ serving

TEST_F(EmulatorWire, ServesOneConnectionAtATimeAndGoesOnAfterEach) {
  EmulatorUnderTest device(folder.path());
  auto first = std::make_unique<Link>(device.Port());
  EXPECT_EQ(first->Ask(kTest).code, kCodeContinue);
  Link second(device.Port(), 300ms);
  second.Write(kTest);
  EXPECT_THROW(second.Read(), TcpError);  // waits in the queue while the first is open
  first.reset();
  second.Client().ReadTimeout = 2s;
  EXPECT_EQ(second.Read().code, kCodeContinue);
}

TEST_F(EmulatorWire, StopsWhileAResponseIsPending) {
  EmulatorUnderTest device(folder.path(), [](auto& o) { o.faults.delay = 60s; });
  Link link(device.Port(), 200ms);
  link.Write(kTest);
  EXPECT_THROW(link.Read(), TcpError);
  device.StopAndReadLog();  // returns at once, the delay notwithstanding
  link.Client().ReadTimeout = 2s;
  EXPECT_THROW(link.Read(), TcpError);  // the connection was closed
}

// ------------------------------------------------------------ command line

TEST(EmulatorCommandLine, TakesEveryOptionWithItsValue) {
  const emulator::CommandLine line = emulator::ParseCommandLine({"--folder",
                                                                 "/d",
                                                                 "--port=0",
                                                                 "--packet-size",
                                                                 std::to_string(kReceiveBufferSize),
                                                                 "--verbose",
                                                                 "--split-writes",
                                                                 "--name-gap",
                                                                 "300",
                                                                 "--delay",
                                                                 "5",
                                                                 "--duplicate-packet",
                                                                 "2",
                                                                 "--silent-packet",
                                                                 "3",
                                                                 "--malformed-packet=4",
                                                                 "--oversized-packet",
                                                                 "5",
                                                                 "--close-after",
                                                                 "6",
                                                                 "--refuse-download",
                                                                 "a b",
                                                                 "--refuse-delete=",
                                                                 "--refuse-list",
                                                                 "c",
                                                                 "--seed",
                                                                 "4294967295",
                                                                 "--fault-rate",
                                                                 "0.25"});
  const emulator::EmulatorOptions& o = line.options;
  EXPECT_FALSE(line.help);
  EXPECT_EQ(o.folder, "/d");
  EXPECT_EQ(o.address, "127.0.0.1");
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.packetSize, kReceiveBufferSize);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.splitWrites);
  EXPECT_EQ(o.nameGap, 300ms);
  EXPECT_EQ(o.faults.delay, 5ms);
  EXPECT_EQ(
      std::vector<int>({o.faults.duplicatePacket, o.faults.silentPacket, o.faults.malformedPacket,
                        o.faults.oversizedPacket, o.faults.closeAfter}),
      std::vector<int>({2, 3, 4, 5, 6}));
  EXPECT_EQ(o.faults.refuseDownload, "a b");
  EXPECT_EQ(o.faults.refuseDelete, "");
  EXPECT_EQ(o.faults.refuseList, "c");
  EXPECT_EQ(o.faults.seed, 4294967295u);
  EXPECT_EQ(o.faults.faultRate, 0.25);
}

TEST(EmulatorCommandLine, DefaultsServeThisMachineOnTheClientsPort) {
  const emulator::EmulatorOptions o = emulator::ParseCommandLine({"--folder", "/d"}).options;
  EXPECT_EQ(o.address, "127.0.0.1");
  EXPECT_EQ(o.port, 8080);
  EXPECT_EQ(o.packetSize, 1024u);
  EXPECT_FALSE(o.splitWrites);
  EXPECT_FALSE(o.faults.refuseList.has_value());
  EXPECT_EQ(o.faults.faultRate, 0.0);
}

TEST(EmulatorCommandLine, RejectsWhatItCannotUse) {
  const std::vector<std::vector<std::string>> rejected = {
      {},            // no folder
      {"--folder"},  // no value
      {"--folder", "/d", "--bogus"},
      {"--folder", "/d", "--port", "65536"},
      {"--folder", "/d", "--port", "-1"},
      {"--folder", "/d", "--port", "80x"},
      {"--folder", "/d", "--packet-size", "0"},
      {"--folder", "/d", "--packet-size",
       std::to_string(kOversizedLength)},  // over the client's buffer
      {"--folder", "/d", "--silent-packet", "0"},
      {"--folder", "/d", "--duplicate-packet", "9997"},  // a fixed code, not a packet number
      {"--folder", "/d", "--fault-rate", "1.5"},
      {"--folder", "/d", "--name-gap", "0"},
      {"--folder", "/d", "--address", "not-an-address"},
      {"--folder", "/d", "--", "/e"},  // two folders
      {"--", "/d", "/e"},
      {"--"},  // the folder still missing
      // A replay answers as its trace did: no folder, nothing that shapes responses.
      {"--replay", "t.txt", "--folder", "/d"},
      {"--replay", "t.txt", "--delay", "5"},
      {"--replay", "t.txt", "--split-writes"},
  };
  for (const auto& arguments : rejected) {
    EXPECT_THROW(emulator::ParseCommandLine(arguments), emulator::OptionsError)
        << testing::PrintToString(arguments);
  }
  EXPECT_TRUE(emulator::ParseCommandLine({"--help"}).help);  // needs no folder
  const emulator::EmulatorOptions replay =
      emulator::ParseCommandLine({"--replay", "t.txt", "--port", "0", "-v"}).options;
  EXPECT_EQ(replay.replay, "t.txt");
  EXPECT_EQ(replay.port, 0);
}

TEST(EmulatorCommandLine, VersionNeedsNoFolderAndDoubleDashEndsTheOptions) {
  EXPECT_TRUE(emulator::ParseCommandLine({"--version"}).version);
  EXPECT_EQ(emulator::VersionText("kavos-emulator"), "kavos-emulator 1.0\n");
  const emulator::CommandLine line = emulator::ParseCommandLine({"--port", "0", "--", "--help"});
  EXPECT_FALSE(line.help);
  EXPECT_EQ(line.options.folder, "--help");
  EXPECT_EQ(line.options.port, 0);
}

}  // namespace
}  // namespace kavos::test
