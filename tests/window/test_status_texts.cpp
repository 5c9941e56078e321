// The window's status line: the status words (tested with the engine) with the device's bytes
// decoded as the screen shows them.
#include <gtest/gtest.h>

#include <QStringDecoder>

#include "app/StatusTexts.h"
#include "ui/Text.h"

namespace kavos {
namespace {

// The window shows the same words, its device bytes decoded for the screen.
TEST(StatusTexts, AreTheStatusWordsWithTheScreensDecoding) {
  EXPECT_EQ(StatusText({StatusKind::kDownloading, "a\xE8\x81.txt"}),
            QString::fromUtf8("Probíhá stahování souboru ač") + QChar(0x81) + ".txt");
}

// The device's code page as the screen shows it: byte for byte what Qt's own decoder (ICU)
// gives, where Qt has one (Qt for Windows has no ICU).
TEST(StatusTexts, DeviceBytesDecodeAsQtsCodePage1250) {
  QStringDecoder qt("windows-1250");
  if (!qt.isValid()) GTEST_SKIP() << "this Qt has no code page 1250 decoder (no ICU)";
  std::string all;
  for (int value = 0; value < 256; ++value) all += static_cast<char>(value);
  EXPECT_EQ(FromDevice(all), qt.decode(QByteArray(all.data(), static_cast<qsizetype>(all.size()))));
}

}  // namespace
}  // namespace kavos
