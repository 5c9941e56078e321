// A modal directory chooser: a tree of directories and a name field in which
// a directory may also be typed; it opens with the focus in the name field. A
// typed directory that does not exist is accepted only after the user agrees to
// have it created.
#pragma once

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace kavos {

class DirectoryChooser : public QDialog {
  Q_OBJECT

 public:
  // Opens at `startDir` when it names an existing directory by an absolute
  // path, else at the process's current directory.
  explicit DirectoryChooser(const QString& startDir, QWidget* parent = nullptr);

  // The name field's text, unchanged: what the user picked or typed.
  QString Directory() const;

  void accept() override;

 private:
  void ShowDirectory(const QString& path);
  void ShowHelp();

  QFileSystemModel* model_;
  QTreeView* tree_;
  QLineEdit* name_;
};

}  // namespace kavos
