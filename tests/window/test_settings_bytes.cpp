// Settings values pass through the window byte for byte: a value the user did not edit is used
// and written back as the bytes it was read as, even a byte the platform's 8-bit encoding has no
// character for (0xE8 is none in UTF-8); a value the user typed is written in that encoding.
#include <QLineEdit>

#include "support/FormFixture.h"
#include "ui/FieldBytes.h"

namespace kavos::test {
namespace {

// The platform's 8-bit encoding: UTF-8, or on Windows the ANSI code page, 1250 on the Czech
// system the Windows tests run as (where 0xE8 is "č" and every byte a character).
struct Encoding {
  std::string letter;  // "č"
  QString shown;       // how "a\xE8" shows
  std::string edited;  // `shown` and "č", encoded
};
#ifdef _WIN32
const Encoding kLocal = {"\xE8", QStringLiteral("ač"), "a\xE8\xE8"};
#else
const Encoding kLocal = {"\xC4\x8D", QStringLiteral("a\uFFFD"), "a\xEF\xBF\xBD\xC4\x8D"};
#endif

TEST(FieldBytes, GivesTheFilledBytesUntilTheTextChanges) {
  QLineEdit field;
  EXPECT_EQ(FieldBytes(&field), "");
  field.setText(QStringLiteral("č"));
  EXPECT_EQ(FieldBytes(&field), kLocal.letter);  // never filled: the text, encoded

  FillField(&field, "a\xE8");
  EXPECT_EQ(field.text(), kLocal.shown);
  EXPECT_EQ(FieldBytes(&field), "a\xE8");
  field.setText(kLocal.shown + QStringLiteral("č"));
  EXPECT_EQ(FieldBytes(&field), kLocal.edited);
  field.setText(kLocal.shown);  // typed back to what was shown
  EXPECT_EQ(FieldBytes(&field), "a\xE8");

  FillField(&field, "b");
  EXPECT_EQ(FieldBytes(&field), "b");
}

// The address holds a byte that no host name may hold, so the lookup fails on this machine
// before anything leaves it.
TEST_F(FormTest, UneditedAddressKeepsItsBytesWhenThePortChanges) {
  ScriptedDevice device;
  device.Accept().Expect("TEST").Send(Response(9997, "OK")).Close();
  device.Start();
  const std::string port = std::to_string(device.Port());
  const std::string address = "kavos\xE8";
  WriteSettings("; by hand\r\n[KAVOS]\r\nip=" + address + "\r\nport=1\r\nasm=60\r\n");
  TForm1& window = CreateForm();
  EXPECT_EQ(window.IdTCPClient1.Host, address);

  window.Edit2->setText(QString::fromStdString(port));
  ClickTest();
  EXPECT_EQ(Settings(),
            "; by hand\r\n[KAVOS]\r\nip=" + address + "\r\nport=" + port + "\r\nasm=60\r\n");
  EXPECT_EQ(window.IdTCPClient1.Host, address);
  EXPECT_EQ(window.StatusText(), "Connection Error_4");

  window.Edit1->setText(QStringLiteral("127.0.0.1"));
  ClickTest();
  EXPECT_EQ(device.Received(), "TEST");
  EXPECT_EQ(window.StatusText(), "OK");
  EXPECT_EQ(Settings(), "; by hand\r\n[KAVOS]\r\nip=127.0.0.1\r\nport=" + port + "\r\nasm=60\r\n");
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(FormTest, UneditedIntervalIsWrittenBackAsReadAtClose) {
  WriteSettings("[KAVOS]\r\nip=127.0.0.1\r\nasm=6\xE8\r\n");
  TForm1& window = CreateForm();
  EXPECT_EQ(dialogs.errors.size(), 1);  // the interval is no number
  EXPECT_TRUE(window.close());
  EXPECT_EQ(Settings(), "[KAVOS]\r\nip=127.0.0.1\r\nasm=6\xE8\r\nas=off\r\n");
}

}  // namespace
}  // namespace kavos::test
