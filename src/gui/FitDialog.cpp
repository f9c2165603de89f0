/*
 * Shows a dialog that finds the video rate at which one or more movies fit a disc or a size. Every
 * change of the target, the margin, the list of movies or the learned files ends in Refit, which
 * reads the inputs anew, puts one question to FitDisc and rewrites all the texts from the answer.
 * The movies added, the files learned from and the last answer are kept as members between calls,
 * and Rate hands the result to the caller. The first movie is always the calculation the dialog
 * was opened with, so an added movie's row is one more than its index in sharing_.
 */
#include "gui/FitDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "fit/Calibration.h"
#include "gui/Text.h"
#include "storage/CodePage.h"
#include "storage/FileIo.h"

namespace tarvelo::gui {

namespace {

constexpr std::string_view kAsker = "The fit";    // who asks, in the fit's messages
constexpr std::string_view kStartDisc = "cd700";  // the CD sold as "700 MB"
// Stands in the dialog at the start and again after Forget; LearnFrom writes its own text over it.
constexpr char kNothingLearned[] =
    "Nothing learned: the probable total and what the rates ask are held against the disc.";

QString Decimal(double value, int decimals) {
  return QString::fromStdString(Fixed(value, decimals));
}

// "cd700 - 80-minute CD-R, 737.3 Mb, 703.1 MiB": the name that --fit takes, what it is, and its
// room in the Mb of the probable total and in the MiB that a burning program shows.
QString ItemText(std::string_view name, std::string_view what, std::int64_t bytes) {
  // Both figures come from the same byte count, divided once by 10^6 and once by 2^20.
  const auto room = static_cast<double>(bytes);
  return QString::fromLatin1(name.data(), qsizetype(name.size())) + QString::fromUtf8(" \u2013 ") +
         QString::fromLatin1(what.data(), qsizetype(what.size())) + ", " + Decimal(room / 1e6, 1) +
         " Mb, " + Decimal(room / (1 << 20), 1) + " MiB";
}

// A disc by the words of its row before the sector count, without their article.
QString DiscText(const Medium& m) {
  // "an 80-minute CD-R: 360,000 sectors" loses three characters at the front and all from the
  // colon on, which leaves "80-minute CD-R". A text without a colon would be kept to its end.
  std::string_view what = m.what;
  what.remove_prefix(what.starts_with("an ") ? 3 : what.starts_with("a ") ? 2 : 0);
  return ItemText(m.name, what.substr(0, what.find(':')), m.bytes);
}

// Cuts the size to whole bytes for the row's text only; TargetSize returns the exact size from
// ownSizes_. 4.7GB is shown as 4700.0 Mb and 4482.3 MiB.
QString OwnSizeText(const NamedSize& s) {
  return ItemText(s.name, "a size of your own",
                  static_cast<std::int64_t>(s.size.microBytes / 1'000'000));
}

// For file names and system messages, whose bytes are in the system's encoding. Bytes that do not
// decode are replaced, so the result is for showing and not for opening a file.
QString SystemText(const std::string& text) { return QString::fromLocal8Bit(text); }

// The first ten items, and how many more there are: a folder of many files keeps the dialog
// within the screen.
QString Listed(const QStringList& items, const QString& separator) {
  // Twelve items give the first ten and "and 2 more"; ten or fewer are joined whole.
  constexpr int kShown = 10;
  if (items.size() <= kShown) return items.join(separator);
  return items.mid(0, kShown).join(separator) + separator + "and " +
         QString::number(items.size() - kShown) + " more";
}

QLabel* WrappedLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Long messages grow downward instead of making the dialog as wide as its longest line.
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);  // file names and typed texts are never markup
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return label;
}

// Describes a single button: the text it shows and the object name it is given.
struct ButtonRow {
  const char* caption;
  const char* name;
};

// A framed box under the layout: the content, and below it two buttons on the left.
std::pair<QPushButton*, QPushButton*> AddBox(QVBoxLayout& layout, const char* title,
                                             QWidget* content, ButtonRow first, ButtonRow second) {
  // The layout is already set on the dialog, so its parent widget is the dialog and the box is
  // owned by it.
  auto* box = new QGroupBox(title, layout.parentWidget());
  auto* inside = new QVBoxLayout(box);
  content->setParent(box);
  inside->addWidget(content);
  auto* row = new QHBoxLayout;
  std::pair<QPushButton*, QPushButton*> buttons;
  // Each entry pairs a description with the address of a member of the result, so the assignment
  // in the loop fills the pair that is returned.
  for (auto [button, b] : {std::pair{&buttons.first, first}, std::pair{&buttons.second, second}}) {
    *button = new QPushButton(b.caption, box);
    (*button)->setObjectName(b.name);
    row->addWidget(*button);
  }
  row->addStretch();
  inside->addLayout(row);
  layout.addWidget(box);
  return buttons;
}

}  // namespace

// The four parts are stacked in the order of the calls. Refit reads and writes widgets of all of
// them, so it may run only after the last is built. ownSizes_ must have its contents before
// BuildTarget, which makes rows from it.
FitDialog::FitDialog(std::string calculation, QWidget* parent, Seams seams)
    : QDialog(parent), calculation_(std::move(calculation)), seams_(std::move(seams)) {
  setObjectName("FitDialog");
  setWindowTitle("Fit to Disc");
  auto* layout = new QVBoxLayout(this);
  BuildTarget(*layout);
  BuildMovies(*layout);
  BuildFinished(*layout);
  BuildAnswer(*layout);
  // Ties the dialog to the size its layout asks for, so that it grows and shrinks with the texts
  // Refit writes; the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Refit();
}

// Fills the box with the discs first and the user's own sizes after them. TargetSize finds a size
// by this row order, so the two must change together.
void FitDialog::BuildTarget(QVBoxLayout& layout) {
  auto* form = new QFormLayout;
  target_ = new QComboBox(this);
  target_->setObjectName("FitTarget");
  target_->setEditable(true);
  // A typed text must not become a row of its own, since the rows stand for the entries of Media()
  // and ownSizes_.
  target_->setInsertPolicy(QComboBox::NoInsert);
  for (const Medium& m : Media()) target_->addItem(DiscText(m));
  for (const NamedSize& s : ownSizes_) target_->addItem(OwnSizeText(s));
  // The start disc is looked up by name, so the table of discs can be reordered without changing
  // the default.
  for (std::size_t i = 0; i < Media().size(); ++i)
    if (Media()[i].name == kStartDisc) target_->setCurrentIndex(int(i));
  target_->setToolTip(
      "A disc of the list, or a size: 700MB, 4.7GB, 700MiB; a plain number is Mb. Sizes of "
      "your own: lines NAME=SIZE under [Sizes] in ~/.config/tarvelo/sizes.ini");
  target_->setAccessibleName("Disc or size");
  form->addRow("&Disc or size:", target_);
  note_ = WrappedLabel("FitNote", this);
  note_->hide();
  form->addRow(note_);
  margin_ = new QLineEdit(this);
  margin_->setObjectName("FitMargin");
  margin_->setPlaceholderText("none; a size (10MB) or a share (2%)");
  margin_->setAccessibleName("Margin");
  form->addRow("&Margin:", margin_);
  layout.addLayout(form);
  // Connected only once the rows and the start disc are set: those steps change the text too, and
  // Refit would then run before the other widgets exist.
  connect(target_, &QComboBox::currentTextChanged, this, &FitDialog::Refit);
  connect(margin_, &QLineEdit::textChanged, this, &FitDialog::Refit);
}

// Builds the list empty; Refit writes its rows. Add and Remove change only sharing_ and leave the
// rows to Refit.
void FitDialog::BuildMovies(QVBoxLayout& layout) {
  movies_ = new QListWidget(this);
  movies_->setObjectName("FitMovies");
  movies_->setAccessibleName("Movies on the disc");
  // Room for five movies; more scroll.
  movies_->setFixedHeight(5 * movies_->fontMetrics().lineSpacing() + 2 * movies_->frameWidth() + 4);
  const auto [add, remove] = AddBox(layout, "Movies on the disc", movies_,
                                    {"Add &Files...", "FitAddFiles"}, {"&Remove", "FitRemove"});
  remove_ = remove;
  remove_->setEnabled(false);
  // The seam, where one is set, takes the place of the file dialog. A cancelled dialog leaves
  // files without a value, so nothing is added and no new fit is made.
  connect(add, &QPushButton::clicked, this, [this] {
    std::optional<QStringList> files;
    if (seams_.files) {
      files = seams_.files();
    } else {
      const QStringList chosen = QFileDialog::getOpenFileNames(
          this, "Add Calculations", QDir::current().filePath("Movies"),
          "Tarvelo Calculations (*.Tvl);;All Files (*)");
      if (!chosen.isEmpty()) files = chosen;
    }
    if (files) AddFiles(*files);
  });
  connect(remove_, &QPushButton::clicked, this, [this] {
    const int row = movies_->currentRow();
    if (row < 1) return;  // the window's own calculation stays
    // Row 3 is the third added movie, sharing_[2], because row 0 is the window's own calculation.
    sharing_.erase(sharing_.begin() + (row - 1));
    Refit();
    movies_->setCurrentRow(std::min(row, movies_->count() - 1));
  });
  // The row is 0 for the window's own calculation and -1 when none is current; neither can be
  // removed.
  connect(movies_, &QListWidget::currentRowChanged, this,
          [this](int row) { remove_->setEnabled(row >= 1); });
}

// Puts the text and the check box into one plain widget, because AddBox takes a single content
// widget.
void FitDialog::BuildFinished(QVBoxLayout& layout) {
  auto* finished = new QWidget(this);
  auto* finishedLayout = new QVBoxLayout(finished);
  finishedLayout->setContentsMargins(0, 0, 0, 0);
  learned_ = WrappedLabel("FitLearned", finished);
  learned_->setAccessibleName("Learned from finished files");
  learned_->setText(kNothingLearned);
  finishedLayout->addWidget(learned_);
  keepOutliers_ = new QCheckBox("&Keep the outliers: learn from them too", finished);
  keepOutliers_->setObjectName("FitKeepOutliers");
  keepOutliers_->setToolTip(
      "Files whose size is far from what their rates ask for, or whose ratio is far from the "
      "others of their kind, are left out unless kept");
  finishedLayout->addWidget(keepOutliers_);
  const auto [learn, forget] =
      AddBox(layout, "Finished files", finished, {"&Learn from Folder...", "FitLearn"},
             {"F&orget", "FitForget"});
  // ShowLearned uses forget_ and keepOutliers_, so both must be set before it is called.
  forget_ = forget;
  ShowLearned();
  connect(learn, &QPushButton::clicked, this, [this] {
    std::optional<QString> folder;
    if (seams_.folder) {
      folder = seams_.folder();
    } else {
      const QString chosen = QFileDialog::getExistingDirectory(this, "Learn from Finished Files",
                                                               QDir::current().filePath("Movies"));
      if (!chosen.isEmpty()) folder = chosen;
    }
    if (folder) LearnFrom(*folder);
  });
  // The box does not change what was learned; it is passed to FitDisc with the next question, so a
  // new fit is enough.
  connect(keepOutliers_, &QCheckBox::toggled, this, &FitDialog::Refit);
  // Drops the learned files and fits again without them. The text is set here because ShowLearned
  // only enables or disables controls.
  connect(forget_, &QPushButton::clicked, this, [this] {
    finished_.reset();
    ShowLearned();
    learned_->setText(kNothingLearned);
    Refit();
  });
}

// Creates the labels empty; the constructor's call of Refit gives them their first texts and sets
// the state of the OK button.
void FitDialog::BuildAnswer(QVBoxLayout& layout) {
  result_ = WrappedLabel("FitResult", this);
  result_->setAccessibleName("Rate found");
  QFont bold = result_->font();
  bold.setBold(true);
  result_->setFont(bold);
  layout.addWidget(result_);
  held_ = WrappedLabel("FitHeld", this);
  held_->setAccessibleName("What is held against the disc");
  layout.addWidget(held_);
  warnings_ = WrappedLabel("FitWarnings", this);
  warnings_->setAccessibleName("Warnings");
  warnings_->hide();
  layout.addWidget(warnings_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->setObjectName("FitButtons");
  layout.addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Empty while the last Refit found no rate, which is also when OK is disabled, so a dialog
// accepted through OK has a rate to give.
std::optional<std::int32_t> FitDialog::Rate() const {
  if (!answer_.fit) return std::nullopt;
  return answer_.fit->rate;
}

// Reads each file once and keeps its bytes, so later fits do not see changes made to the file
// afterwards. A file given twice becomes two entries and counts as two movies.
void FitDialog::AddFiles(const QStringList& files) {
  for (const QString& file : files) {
    Sharing& s = sharing_.emplace_back();
    s.file = file;
    const std::string path = QFile::encodeName(file).toStdString();
    // An entry that fails to load stays in the list with the reason, and Refit gives no rate until
    // it is removed.
    if (const int error = ReadWholeFile(path, s.bytes); error != 0)
      s.unreadable = std::generic_category().message(error);
  }
  // One fit after the whole batch, not one for each file.
  Refit();
}

// Replaces what was learned before, also when the new folder fails: then nothing is left and the
// fit goes on without calibration.
void FitDialog::LearnFrom(const QString& folder) {
  const QString name = QDir::toNativeSeparators(folder);
  const Learned learned = LearnCalibration(QFile::encodeName(folder).toStdString());
  if (learned.error) {
    finished_.reset();
    learned_->setText(name + ": " + SystemText(*learned.error) + ". Nothing learned.");
  } else {
    // The whole list is kept, with the files that have a reason against them and the outliers. The
    // sorting below serves only the text; FitDisc gets the full list and the state of the check
    // box.
    finished_ = learned.files;
    // Holds its entries in the order of learned.files, so both are read with one index.
    const std::vector<std::optional<std::string>> outliers = Outliers(learned.files);
    std::vector<double> ratios;
    QStringList left, skipped;
    for (std::size_t i = 0; i < learned.files.size(); ++i) {
      const FinishedFile& f = learned.files[i];
      // A file with a reason of its own is listed under that reason and is not looked up among the
      // outliers.
      if (f.why)
        skipped << SystemText(f.name) + " (" + SystemText(*f.why) + ")";
      else if (outliers[i])
        left << SystemText(f.name) + " (" + SystemText(*outliers[i]) + ")";
      else
        ratios.push_back(f.ratio);
    }
    // Outliers are still counted here: of 12 files with 2 skipped and 1 outlier, the text says 10,
    // while its ratios come from 9.
    const std::size_t counted = learned.files.size() - static_cast<std::size_t>(skipped.size());
    QString text = "Learned from " + ToQt(FileCount(counted)) + " in " + name;
    // With only skipped files and outliers there is no ratio to take a quantile of, and the
    // figures are left out.
    if (!ratios.empty())
      text += ": typical x" + Decimal(Quantile(ratios, 0.5), 3) + ", worst x" +
              Decimal(CalibrationFactor(ratios, std::nullopt), 3) + " without the outliers";
    text +=
        ". The fit holds the next step of the probable total times the worst ratio of the "
        "files like the movies, plus the spread of their ratios, against the disc, or of all "
        "files where fewer than " +
        QString::number(kLikeEnough) + " are like them.";
    if (!left.isEmpty()) text += "\nOutliers: " + Listed(left, "; ") + ".";
    if (!skipped.isEmpty()) text += "\nLeft out: " + Listed(skipped, "; ") + ".";
    learned_->setText(text);
  }
  ShowLearned();
  Refit();
}

// Forget and the check box have something to act on only while files are learned, even if each of
// them was left out.
void FitDialog::ShowLearned() {
  forget_->setEnabled(finished_.has_value());
  keepOutliers_->setEnabled(finished_.has_value());
}

// The disc or size of the target box: a disc of the list by its text or its name, or a size as
// --fit takes it. A plain number that is a disc's label ("700") is read as Mb, and the note says
// which disc the user may have meant.
std::optional<Size> FitDialog::TargetSize(QString& note) const {
  const QString text = target_->currentText().trimmed();
  // A row's own text is tried before parsing, because a full row such as the one for cd700 is not
  // a size that ParseFitSize is given to read.
  const auto media = Media();
  for (std::size_t i = 0; i < media.size(); ++i)
    if (text.compare(target_->itemText(int(i)), Qt::CaseInsensitive) == 0)  // as completed
      return Size{Exact(media[i].bytes) * 1'000'000};
  for (std::size_t i = 0; i < ownSizes_.size(); ++i)
    if (text.compare(target_->itemText(int(media.size() + i)), Qt::CaseInsensitive) == 0)
      return ownSizes_[i].size;
  // Reached by what the user typed: a short name such as cd700, a name of one's own, or a number
  // with or without a unit.
  const std::optional<Size> size = ParseFitSize(text.toStdString(), ownSizes_);
  for (const Medium& m : media)
    if (size && QString::fromLatin1(m.name).mid(2) == text)
      note = text + " is read as " + text + " Mb of 1,000,000 bytes; a CD sold as " + text +
             " MB holds " + QString::number(m.bytes / kBytesPerMb) + " Mb: choose " +
             QString::fromLatin1(m.name) + ".";
  return size;
}

// Works out the whole state from the inputs each time, so the callers need not know which texts
// their change touches. A failed step ends in a message and in an answer without a rate.
void FitDialog::Refit() {
  QString note;
  const std::optional<Size> size = TargetSize(note);
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
  // An empty margin is a margin of zero, while a text that cannot be read gives no value and is
  // refused below.
  const std::optional<Margin> margin = margin_->text().trimmed().isEmpty()
                                           ? Margin{}
                                           : ParseMargin(margin_->text().trimmed().toStdString());

  // Cleared before the checks, so that a bad target or margin leaves no earlier rate for Rate() or
  // for the OK button.
  answer_ = {};
  if (!size) {
    result_->setText("No rate: the target is no disc or size. Give " +
                     QString::fromStdString(FitSizeForms(ownSizes_)) + ".");
  } else if (!margin) {
    result_->setText(
        "No rate: the margin is no size or share. Give a size as the target takes it, or a "
        "percentage up to 100 (2%).");
  } else {
    // The window's calculation goes in first and the added ones follow in the order of sharing_,
    // which gives the answer's per-movie entries the same numbers as the rows.
    DiscFitQuestion question{{calculation_}, *size, *margin, finished_, keepOutliers_->isChecked()};
    bool unreadable = false;
    for (const Sharing& s : sharing_) {
      // The entry of an unreadable file is passed on as well; leaving it out would shift the
      // numbers of the movies after it.
      question.calculations.push_back(s.bytes);
      unreadable = unreadable || s.unreadable;
    }
    answer_ = FitDisc(question, kAsker);
    // A rate that does not account for one of the movies must not be offered, so the fit is
    // dropped even if FitDisc found one.
    if (unreadable) answer_.fit.reset();
    if (answer_.fit)
      result_->setText("Video rate " + QString::number(answer_.fit->rate) + " kbit/s; " +
                       QString::fromStdString(answer_.fit->Sentence()) + ".");
    else if (unreadable)
      result_->setText("No rate: a calculation file cannot be read.");
    else
      result_->setText("No rate: " + ToQt(answer_.why.value_or("")));
  }

  // One line for each movie: its probable total at the rate, or why it has none.
  const int current = movies_->currentRow();
  movies_->clear();
  for (std::size_t i = 0; i <= sharing_.size(); ++i) {
    QString line =
        i == 0 ? QString("This calculation") : QFileInfo(sharing_[i - 1].file).fileName();
    // A read error comes first, then the reason a movie was stopped, then its total. The index
    // checks matter when FitDisc was not asked and the answer's lists are empty.
    if (i > 0 && sharing_[i - 1].unreadable)
      line += ": cannot be read: " + SystemText(*sharing_[i - 1].unreadable);
    else if (i < answer_.stopped.size() && answer_.stopped[i])
      line += ": " + ToQt(*answer_.stopped[i]);
    else if (answer_.fit && i < answer_.probableMb.size() && answer_.probableMb[i])
      line += ": " + QString::number(*answer_.probableMb[i]) + " Mb probable";
    auto* item = new QListWidgetItem(line, movies_);
    if (i > 0) item->setToolTip(QDir::toNativeSeparators(sharing_[i - 1].file));
  }
  // After the last row was removed, the selection moves to the new last row.
  movies_->setCurrentRow(std::min(current, movies_->count() - 1));

  // The two branches give a temporary copy, which the reference keeps alive to the end of the
  // method; c is empty both without a fit and without calibration.
  const std::optional<AppliedCalibration>& c =
      answer_.fit ? answer_.fit->calibration : std::optional<AppliedCalibration>();
  // What the ratio is made of, and which files it was learned from.
  const QString ratio =
      c ? " (" + ToQt(AppliedText(*c, " of the " + FileCount(c->files) + " used")) + ")" : "";
  const QString files = c ? "\nLike files: " + ToQt(LikeFilesText(*c)) + ".\nUsed: " +
                                [&] {
                                  QStringList used;
                                  for (const std::string& file : c->used) used << SystemText(file);
                                  return Listed(used, ", ");
                                }() +
                                "."
                          : "";
  // Four cases: no rate, a calibration on the next step of the probable total, a calibration on
  // what the rates ask, and none at all. Only the calibrated ones name the files used.
  if (!answer_.fit)
    held_->clear();
  else if (c && !c->onRates)
    held_->setText("Held against the disc: the next step of the probable total, " +
                   QString::number(answer_.fit->nextStepMb) + " Mb, times x" +
                   Decimal(c->applied, 3) + ratio + ", within " + QString::number(answer_.limitMb) +
                   " Mb (the size less the margin, in Mb of 1,000,000 bytes)." + files);
  else if (c)
    held_->setText(
        "Held against the disc, in Mb of 1,000,000 bytes: " + ToQt(answer_.fit->HeldText()) +
        "; x" + Decimal(c->applied, 3) + ratio + "." + files);
  else
    held_->setText(
        "Held against the disc, in Mb of 1,000,000 bytes: " + ToQt(answer_.fit->HeldText()) +
        "; the Cd Size box shows the probable total in MiB.");
  QStringList warnings;
  // Without a fit the list stays empty, which also hides the warnings of the fit before.
  if (answer_.fit)
    for (const std::string& w : answer_.fit->warnings) warnings << ToQt(w);
  warnings_->setText(warnings.join('\n'));
  warnings_->setVisible(!warnings.isEmpty());
  // OK is open only with a rate, so the user cannot accept a dialog that shows a refusal.
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(answer_.fit.has_value());
}

}  // namespace tarvelo::gui
