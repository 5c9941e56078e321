#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "ui/DirectoryChooser.h"

namespace kavos {

QString ErrorReportText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

void WidgetDialogs::ShowError(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message,
                  QMessageBox::Ok, parent_);
  // An error's text may hold a path or a settings value: never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool WidgetDialogs::ConfirmDelete(const QString& question) {
  // No parent: the confirmation stands at the centre of the screen.
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), question);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  QPushButton* abort = box.addButton(QStringLiteral("&Abort"), QMessageBox::RejectRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(abort);
  box.exec();
  return box.clickedButton() == ok;
}

std::optional<QString> WidgetDialogs::ChooseDirectory(const QString& startDir) {
  DirectoryChooser chooser(startDir, parent_);
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chooser.Directory();
}

}  // namespace kavos
