// Settings values pass through the window byte for byte: a value the user did not edit is used
// and written back as the bytes it was read as, even a byte the platform's 8-bit encoding has no
// character for (0xE8 is none in UTF-8); a value the user typed is written in that encoding.
#include <QLineEdit>

#include "support/FormFixture.h"
#include "ui/FieldBytes.h"

namespace kavos::test {
namespace {

TEST(FieldBytes, GivesTheFilledBytesUntilTheTextChanges) {
  QLineEdit field;
  EXPECT_EQ(FieldBytes(&field), "");
  field.setText(QStringLiteral("č"));
  EXPECT_EQ(FieldBytes(&field), "\xC4\x8D");  // never filled: the text, encoded

  FillField(&field, "a\xE8");
  EXPECT_EQ(field.text(), QStringLiteral("a\uFFFD"));
  EXPECT_EQ(FieldBytes(&field), "a\xE8");
  field.setText(QStringLiteral("a\uFFFDč"));
  EXPECT_EQ(FieldBytes(&field), "a\xEF\xBF\xBD\xC4\x8D");
  field.setText(QStringLiteral("a\uFFFD"));  // typed back to what was shown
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
  window.SpeedButton4->click();
  EXPECT_EQ(Settings(),
            "; by hand\r\n[KAVOS]\r\nip=" + address + "\r\nport=" + port + "\r\nasm=60\r\n");
  EXPECT_EQ(window.IdTCPClient1.Host, address);
  EXPECT_EQ(window.StatusText(), "Connection Error_4");

  window.Edit1->setText(QStringLiteral("127.0.0.1"));
  window.SpeedButton4->click();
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
