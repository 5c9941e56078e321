// The modal dialogs the window opens, behind one small interface so that tests
// can answer them.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace kavos {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The standard error report: captioned with the application title, an error
  // icon and an OK button. `message` is shown as given, as plain text.
  virtual void ShowError(const QString& message) = 0;

  // The delete confirmation, titled "Warning", with OK and "&Abort", showing
  // `question` as plain text. True only when the user answers OK.
  virtual bool ConfirmDelete(const QString& question) = 0;

  // The directory chooser, opened at `startDir`. Returns the directory text
  // the user accepted, or nothing when they cancelled.
  virtual std::optional<QString> ChooseDirectory(const QString& startDir) = 0;
};

// The error report's text: the message with a full stop added when its last
// character sorts after the full stop.
QString ErrorReportText(const QString& message);

// The real dialogs, parented to the main window.
class WidgetDialogs : public Dialogs {
 public:
  explicit WidgetDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void ShowError(const QString& message) override;
  bool ConfirmDelete(const QString& question) override;
  std::optional<QString> ChooseDirectory(const QString& startDir) override;

 private:
  QWidget* parent_;
};

}  // namespace kavos
