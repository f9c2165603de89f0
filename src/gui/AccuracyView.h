#pragma once
// The accuracy of finished files: a folder's calculation files that record the size of their
// finished file, each held against its estimate, the files left out and why, and the spread of
// actual / probable, as tarvelo-calc --accuracy reports them. The core makes the report and
// writes its figures (fit/Accuracy.h); the view only shows them.
//
// It does not block the main window, so that a calculation can go on beside the report.
// Escape and Close hide it.

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;

namespace tarvelo::gui {

class AccuracyView : public QDialog {
  Q_OBJECT

 public:
  // Asks the user for a folder; nothing when none is given.
  using AskFolder = std::function<std::optional<QString>()>;

  explicit AccuracyView(QWidget* parent = nullptr);

  // Replaces the folder dialog of Choose Folder, for tests.
  void SetAskFolder(AskFolder ask) { askFolder_ = std::move(ask); }

  // Reads the folder's calculation files and shows their report, or why the folder cannot be
  // read.
  void ShowFolder(const QString& folder);
  QString Folder() const;

 private:
  void ChooseFolder();
  // The folder dialog: it starts in the folder shown, or else in ./Movies when there is one.
  std::optional<QString> FolderFromDialog();

  QLineEdit* folder_;
  QPushButton* choose_;
  QTreeWidget* table_;
  QTreeWidget* skipped_;
  QTextEdit* spread_;
  QPushButton* close_;
  AskFolder askFolder_;
};

}  // namespace tarvelo::gui
