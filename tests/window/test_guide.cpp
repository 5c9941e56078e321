// F1 opens the user's guide in the desktop's viewer, wherever the focus is: the program holds
// the page itself, writes it into the user's cache folder and hands that file on. A guide that
// no viewer takes is reported, naming the file.
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

#include "support/FormFixture.h"
#include "ui/Guide.h"
#include "ui/Text.h"

namespace kavos::test {
namespace {

class GuideTest : public FormTest {
 protected:
  // The user's cache folder is one of the test's own: nothing is written into the real one.
  void SetUp() override {
#ifndef _WIN32
    if (const char* old = std::getenv("XDG_CACHE_HOME")) oldCache_ = old;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
#endif
  }
  void TearDown() override {
#ifndef _WIN32
    oldCache_.empty() ? unsetenv("XDG_CACHE_HOME") : setenv("XDG_CACHE_HOME", oldCache_.c_str(), 1);
#endif
  }

  // The window, shown and active, with an opener that records what it is given.
  TForm1& ActiveWindow(bool viewerTakesIt) {
    WriteSettings(LoopbackSettings(UnusedLoopbackPort()));
    TForm1& window = CreateForm();
    window.SetGuideOpenerForTests([this, viewerTakesIt](const QUrl& url) {
      opened.append(url);
      return viewerTakesIt;
    });
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return window;
  }

  TempDir cache;
  QList<QUrl> opened;

 private:
  std::string oldCache_;
};

TEST_F(GuideTest, F1OpensTheGuideFromTheProgramInTheDesktopsViewer) {
  TForm1& window = ActiveWindow(true);
  for (QWidget* focus :
       {static_cast<QWidget*>(window.Edit1), static_cast<QWidget*>(window.CheckListBox1)}) {
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_F1);
  }
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0], opened[1]);
  ASSERT_TRUE(opened[0].isLocalFile()) << opened[0].toString().toStdString();
  QFile written(opened[0].toLocalFile());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const std::string page = written.readAll().toStdString();
  EXPECT_EQ(page, GuidePage().toStdString());
  EXPECT_NE(page.find("<html lang=\"cs\">"), std::string::npos);
  EXPECT_NE(page.find("<h1>Návod: Klient disku KAVOS</h1>"), std::string::npos);
  EXPECT_NE(page.find("<td> F1 </td>"), std::string::npos);  // the keys' table, as a table
#ifndef _WIN32
  EXPECT_EQ(opened[0].toLocalFile(), FromPath(cache / "kavos-client" / "navod.html"));
#endif
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(GuideTest, AGuideNoViewerTakesIsReported) {
  TForm1& window = ActiveWindow(false);
  QTest::keyClick(window.Edit1, Qt::Key_F1);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(dialogs.errors, QStringList({"Návod nelze otevřít: " +
                                         QDir::toNativeSeparators(opened[0].toLocalFile()) + "."}));
}

}  // namespace
}  // namespace kavos::test
