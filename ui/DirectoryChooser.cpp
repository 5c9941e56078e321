/*
 * Builds the directory dialog around a tree and a name field, where the field's text is the
 * result. Moving to another directory in the tree writes its path into the field, but typing in
 * the field does not move the tree. OK goes through accept(), which may keep the dialog open.
 */
#include "ui/DirectoryChooser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kavos {
namespace {

QString StartDirectory(const QString& wanted) {
  QFileInfo info(wanted);
  // A relative path is refused even when it exists: "data" gives the current directory, not its
  // "data" folder.
  if (!wanted.isEmpty() && info.isAbsolute() && info.isDir()) return info.absoluteFilePath();
  return QDir::currentPath();
}

}  // namespace

DirectoryChooser::DirectoryChooser(const QString& startDir, QWidget* parent)
    : QDialog(parent),
      model_(new QFileSystemModel(this)),
      tree_(new QTreeView(this)),
      name_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("Select Directory"));
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QString());
  tree_->setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->setHeaderHidden(true);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &DirectoryChooser::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &DirectoryChooser::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, &DirectoryChooser::ShowHelp);
  // Must come after setModel(), which gives the tree a new selection model; a connection made
  // earlier would stay with the old one.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            name_->setText(QDir::toNativeSeparators(model_->filePath(index)));
          });

  // The name field is named by its label, the tree by its own name.
  tree_->setAccessibleName(QStringLiteral("Directories"));
  // As the field's buddy, the label's "&D" shortcut moves the focus to the field.
  auto* nameLabel = new QLabel(QStringLiteral("&Directory name:"), this);
  nameLabel->setBuddy(name_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_);
  layout->addWidget(nameLabel);
  layout->addWidget(name_);
  layout->addWidget(buttons);
  resize(360, 420);
  ShowDirectory(StartDirectory(startDir));
  // What is typed at once goes to the name field and replaces the start directory: a tree with
  // the focus would take it as a search among its folders. The tree keeps its keys once
  // focused.
  name_->setFocus();
  name_->selectAll();
}

void DirectoryChooser::ShowDirectory(const QString& path) {
  QModelIndex index = model_->index(path);
  // This fires the currentChanged handler, which writes the model's path into the field. The text
  // is set again last, so the field shows the given path even if the model has no index for it.
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  name_->setText(QDir::toNativeSeparators(path));
}

QString DirectoryChooser::Directory() const { return name_->text(); }

void DirectoryChooser::accept() {
  // Relative text is judged against the current directory. Answering No returns to the open dialog
  // with the text kept; after Yes the text is accepted, but the directory is not created here.
  if (!QFileInfo(name_->text()).isDir()) {
    QMessageBox::StandardButton answer = QMessageBox::question(
        this, windowTitle(), QStringLiteral("The specified directory does not exist. Create it?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
  }
  QDialog::accept();
}

void DirectoryChooser::ShowHelp() {
  QMessageBox::information(this, windowTitle(),
                           QStringLiteral("No help is available for this dialog (context 1000)."));
}

}  // namespace kavos
