// Text from the device, the settings file or the disk is data: the window shows it as the
// characters it holds, never as markup, so a device cannot style the window, show a link or
// make it load a local image. Read as a screen reader reads it: a label that renders markup
// gives its rendered text there.
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

#include "support/FormFixture.h"

namespace kavos::test {
namespace {

constexpr QRgb kImageColour = qRgb(1, 254, 3);  // found in no control of the window

std::string AccessibleName(QObject* object) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
  return accessible != nullptr ? accessible->text(QAccessible::Name).toStdString()
                               : "(no interface)";
}

// How many pixels of the image's colour `widget` paints: none unless the image was loaded.
int ImagePixels(QWidget* widget) {
  const QImage painted = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) count += painted.pixel(x, y) == kImageColour;
  }
  return count;
}

class PlainTextTest : public FormTest {
 protected:
  // A local image file, named by an <img> tag in a text.
  std::string ImageTag() {
    QImage image(400, 12, QImage::Format_RGB32);
    image.fill(kImageColour);
    const std::filesystem::path file = dir / "mark.png";
    EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
    return "<img src=\"" + file.string() + "\" width=400>";
  }
  QLabel* StatusLabel() const { return form->StatusBar1->findChild<QLabel*>(); }
};

// Each text comes as the answer to the connection test, as a list entry, and as the device's
// refusal (CodeError) that ends the read.
TEST_F(PlainTextTest, MarkupFromTheDeviceShowsAsItsCharacters) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"bold", "<b>KAVOS</b> ready"},
      {"heading", "<h1>BIG</h1>"},
      {"link", "<a href=\"file:///etc/passwd\">click</a>"},
      {"image", ImageTag()},
      {"entity", "<u>busy</u> &lt;now&gt;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDevice device;
    device.Accept().Expect("TEST").Send(Response(9997, c.text)).Close();
    device.Accept().Expect("NS_ALL").Send(Response(9997, c.text)).Expect("NS_NEXT");
    device.Send(Response(9999, c.text)).Close();
    device.Start();
    TForm1& window = CreateFormFor(device);
    window.show();

    ClickTest();
    EXPECT_EQ(AccessibleName(StatusLabel()), c.text) << "the test's answer";
    EXPECT_EQ(ImagePixels(window.StatusBar1), 0);

    ClickRead();
    EXPECT_EQ(device.Received(), "TESTNS_ALLNS_NEXT");
    EXPECT_EQ(AccessibleName(StatusLabel()), c.text) << "the refusal after a read";
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window.CheckListBox1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(), c.text) << "the list's entry";
    EXPECT_EQ(ImagePixels(window.StatusBar1), 0);
    EXPECT_EQ(ImagePixels(window.CheckListBox1), 0);
  }
}

// A folder whose name looks like markup shows as its characters on the label and in the
// tooltip that shows the whole path.
TEST_F(PlainTextTest, FolderPathThatLooksLikeMarkupShowsAsItsCharacters) {
  const std::string path = "/data/<b>KAVOS</b> &lt;1&gt;/";
  WriteSettings("[KAVOS]\r\nip=127.0.0.1\r\nDir=" + path + "\r\n");
  TForm1& window = CreateForm();
  window.show();
  EXPECT_EQ(AccessibleName(window.Label1), path);

  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), window.Label1->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(window.Label1, &help);
  QLabel* tip = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "qtooltip_label" && widget->isVisible()) {
      tip = qobject_cast<QLabel*>(widget);
    }
  }
  ASSERT_NE(tip, nullptr) << "no tooltip shown";
  EXPECT_EQ(AccessibleName(tip), path);
  QToolTip::hideText();
}

}  // namespace
}  // namespace kavos::test
