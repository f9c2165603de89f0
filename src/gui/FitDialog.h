#pragma once
// Tools, Fit to Disc: the greatest video rate whose probable total fits a disc or a size, for
// the calculation in the window alone or with saved calculations that share the disc, and, when
// it has learned from finished files, with the worst ratio actual / probable of those like the
// movies (or of all, when too few are), outliers left out unless kept, and the margin of the
// calibration (Calibration.h). It answers as the fields change, before anything is applied; OK
// hands the rate to the window, which types it into the Video Rate box and presses Enter. The
// search is the core's (DiscFit), the same that tarvelo-calc --fit --together runs.

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fit/DiscFit.h"
#include "fit/OwnSizes.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace tarvelo::gui {

class FitDialog : public QDialog {
  Q_OBJECT

 public:
  // What replaces the file dialogs in tests: the calculation files to add, the folder of
  // finished files to learn from; nothing when the user cancelled.
  struct Seams {
    std::function<std::optional<QStringList>()> files;
    std::function<std::optional<QString>()> folder;
  };

  // calculation: the window's calculation as a calculation file holds it (Windows-1252).
  FitDialog(std::string calculation, QWidget* parent = nullptr, Seams seams = {});

  // The rate found, while there is one.
  std::optional<std::int32_t> Rate() const;

  // Adds saved calculations that share the disc, and learns from a folder of finished files, as
  // the buttons do with what their dialogs give.
  void AddFiles(const QStringList& files);
  void LearnFrom(const QString& folder);

 private:
  void Refit();
  void ShowLearned();
  // The dialog's groups from the top, each with its connections.
  void BuildTarget(QVBoxLayout& layout);
  void BuildMovies(QVBoxLayout& layout);
  void BuildFinished(QVBoxLayout& layout);
  void BuildAnswer(QVBoxLayout& layout);
  std::optional<Size> TargetSize(QString& note) const;
  // The sizes of the user's own, offered after the discs; read as the dialog opens.
  std::vector<NamedSize> ownSizes_ = LoadOwnSizes();

  struct Sharing {
    QString file;       // as chosen
    std::string bytes;  // as read when added
    std::optional<std::string> unreadable;
  };

  std::string calculation_;
  std::vector<Sharing> sharing_;
  std::optional<std::vector<FinishedFile>> finished_;
  Seams seams_;
  DiscFitAnswer answer_;

  QComboBox* target_;
  QLabel* note_;
  QLineEdit* margin_;
  QListWidget* movies_;
  QPushButton* remove_;
  QLabel* learned_;
  QPushButton* forget_;
  QCheckBox* keepOutliers_;
  QLabel* result_;
  QLabel* held_;
  QLabel* warnings_;  // what cannot be right about the rate found; OK is still allowed
  QDialogButtonBox* buttons_;
};

}  // namespace tarvelo::gui
