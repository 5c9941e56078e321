// Drives the real main window under the offscreen platform, with dialogs that
// a test answers and a folder of its own for inici.ini and downloaded.txt. The window keeps
// the programs' time-outs and waits by the scripted devices' time (ScriptedTime.h), so a
// silent device costs no real wait.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <deque>
#include <memory>
#include <optional>

#include "app/MainWindow.h"
#include "support/RegisterNames.h"
#include "support/ScriptedDevice.h"
#include "support/TempDir.h"

namespace kavos::test {

class FakeDialogs : public Dialogs {
 public:
  void ShowError(const QString& message) override { errors.push_back(message); }
  bool ConfirmDelete(const QString& question) override {
    questions.push_back(question);
    if (whileConfirming) whileConfirming();
    return confirm;
  }
  std::optional<QString> ChooseDirectory(const QString& startDir) override {
    chooserStartedAt.push_back(startDir);
    if (whileChoosing) whileChoosing();
    return chosenDirectory;
  }

  QStringList errors;
  QStringList questions;
  bool confirm = true;
  std::function<void()> whileConfirming;  // runs while the confirmation is open
  QStringList chooserStartedAt;
  std::function<void()> whileChoosing;  // runs while the chooser is open
  std::optional<QString> chosenDirectory;
};

class FormTest : public testing::Test {
 protected:
  // Settings that point the window at a device on this machine.
  static std::string LoopbackSettings(uint16_t port, const std::string& more = "") {
    return "[KAVOS]\r\nip=127.0.0.1\r\nport=" + std::to_string(port) + "\r\n" + more;
  }

  void WriteSettings(const std::string& text) { WriteBytes(dir / "inici.ini", text); }
  std::string Settings() const { return ReadBytes(dir / "inici.ini"); }
  // The names the register holds on disk, in its order.
  std::vector<std::string> RegisteredNames() const { return RegisterNames(dir / "downloaded.txt"); }

  // Creates the window over this test's folder.
  TForm1& CreateForm() {
    form = std::make_unique<TForm1>(dialogs,
                                    RecordsFolder{.folder = dir.path(), .defaultSettings = {}});
    form->IdTCPClient1.SetClockForTests(ScriptedTime::Instance());
    return *form;
  }

  // Creates the window pointed at `device`.
  TForm1& CreateFormFor(const ScriptedDevice& device, const std::string& more = "") {
    WriteSettings(LoopbackSettings(device.Port(), more));
    return CreateForm();
  }

  // The window's buttons and its marking box, worked as a user works them.
  void ClickRead() { form->SpeedButton1->click(); }
  void ClickDownload() { form->SpeedButton2->click(); }
  void ClickDelete() { form->SpeedButton3->click(); }
  void ClickTest() { form->SpeedButton4->click(); }
  void ClickChooseFolder() { form->SpeedButton5->click(); }
  void ChooseMarking(Marking choice) { form->ComboBox1->setCurrentIndex(static_cast<int>(choice)); }

  void AddEntries(std::initializer_list<const char*> entries) {
    for (const char* entry : entries) form->CheckListBox1->Entries().Append(entry);
  }
  void Mark(std::initializer_list<int> indexes) {
    for (int index : indexes) form->CheckListBox1->Entries().SetMarked(index, true);
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> texts;
    const FileListModel& list = form->CheckListBox1->Entries();
    for (int i = 0; i < list.Count(); ++i) texts.push_back(list.Text(i));
    return texts;
  }
  std::vector<bool> Marks() const {
    std::vector<bool> marks;
    const FileListModel& list = form->CheckListBox1->Entries();
    for (int i = 0; i < list.Count(); ++i) marks.push_back(list.Marked(i));
    return marks;
  }

  TempDir dir;
  FakeDialogs dialogs;
  std::unique_ptr<TForm1> form;
};

}  // namespace kavos::test
