#include "gui/AccuracyView.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fit/Accuracy.h"
#include "fit/Calibration.h"
#include "gui/Text.h"

namespace tarvelo::gui {

namespace {

// A path of the system's own bytes, as the file dialogs show it.
QString SystemPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

QTreeWidget* Table(QWidget* parent, const char* name, const QString& spoken,
                   const QStringList& columns) {
  auto* table = new QTreeWidget(parent);
  table->setObjectName(name);
  table->setAccessibleName(spoken);
  table->setColumnCount(static_cast<int>(columns.size()));
  table->setHeaderLabels(columns);
  table->setRootIsDecorated(false);
  table->setItemsExpandable(false);
  table->setAllColumnsShowFocus(true);
  table->setAlternatingRowColors(true);
  table->setSortingEnabled(false);  // in the report's order
  table->header()->setSectionsMovable(false);
  table->header()->setStretchLastSection(true);
  return table;
}

// A caption above a control, which a screen reader reads as its label and whose access letter
// gives it the focus.
QLabel* Caption(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, buddy->parentWidget());
  label->setBuddy(buddy);
  return label;
}

constexpr int kFileColumn = 3;

// Wraps the texts of one column of a tree at the column's width. The tree asks the height of a
// row without a width, which gives every text one line; a wrapped text is cut short instead.
class WrappingDelegate : public QStyledItemDelegate {
 public:
  WrappingDelegate(QTreeView* tree, int column)
      : QStyledItemDelegate(tree), tree_(tree), column_(column) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.column() != column_) return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem wrapped = option;
    wrapped.rect = QRect(0, 0, tree_->header()->sectionSize(column_), QWIDGETSIZE_MAX);
    return QStyledItemDelegate::sizeHint(wrapped, index);
  }

 private:
  QTreeView* tree_;
  int column_;
};

// The spread's text box: as tall as its wrapped lines, up to kMostLines of them, whatever its
// width and font; past them it scrolls. Its height is fitted once the events of a new text or
// width are through: a resize from within its own resize would leave the scroll bar's range
// of the height before.
class SpreadBox : public QTextEdit {
 public:
  static constexpr int kLeastLines = 3, kMostLines = 10;

  explicit SpreadBox(QWidget* parent) : QTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChanged, this, &SpreadBox::FitHeightLater);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QTextEdit::resizeEvent(event);  // lays the text out at the new width
    FitHeightLater();
  }

 private:
  void FitHeightLater() {
    QMetaObject::invokeMethod(this, &SpreadBox::FitHeight, Qt::QueuedConnection);
  }
  void FitHeight() {
    const int line = fontMetrics().lineSpacing();
    const auto text = static_cast<int>(std::ceil(document()->size().height()));
    setMinimumHeight(std::clamp(text, kLeastLines * line, kMostLines * line) + 2 * frameWidth());
  }
};

}  // namespace

AccuracyView::AccuracyView(QWidget* parent)
    : QDialog(parent),
      folder_(new QLineEdit(this)),
      choose_(new QPushButton("Choose &Folder...", this)),
      table_(Table(this, "AccuracyTable", "Files that count",
                   {"Probable", "Actual", "Error", "File"})),
      skipped_(Table(this, "AccuracySkipped", "Files left out", {"File", "Why it does not count"})),
      spread_(new SpreadBox(this)),
      close_(new QPushButton("&Close", this)) {
  setObjectName("AccuracyView");
  setWindowTitle("Accuracy of Finished Files");
  setModal(false);

  folder_->setObjectName("AccuracyFolder");
  folder_->setAccessibleName("Folder");
  folder_->setReadOnly(true);
  folder_->setPlaceholderText("No folder chosen");
  choose_->setObjectName("ChooseFolder");
  choose_->setAutoDefault(false);
  connect(choose_, &QPushButton::clicked, this, &AccuracyView::ChooseFolder);

  for (int column = 0; column < kFileColumn; ++column) {
    table_->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    table_->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  table_->setUniformRowHeights(true);
  // A reason may be longer than its column is wide: it wraps onto more lines of its row, and
  // the rows take their heights anew whenever the column's width changes.
  skipped_->setWordWrap(true);
  skipped_->setItemDelegate(new WrappingDelegate(skipped_, 1));
  skipped_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  connect(skipped_->header(), &QHeaderView::sectionResized, skipped_, &QTreeView::doItemsLayout,
          Qt::QueuedConnection);

  spread_->setObjectName("AccuracySpread");
  spread_->setAccessibleName("Spread of actual / probable");
  spread_->setReadOnly(true);
  spread_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  spread_->setTabChangesFocus(true);
  spread_->setLineWrapMode(QTextEdit::WidgetWidth);

  close_->setObjectName("CloseAccuracy");
  close_->setDefault(true);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(Caption("Folder:", folder_));
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(choose_);
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch(1);
  closeRow->addWidget(close_);
  auto* page = new QVBoxLayout(this);
  page->addLayout(folderRow);
  page->addWidget(Caption("&Estimates held against the finished files:", table_));
  page->addWidget(table_, 3);
  page->addWidget(Caption("&Left out:", skipped_));
  page->addWidget(skipped_, 1);
  page->addWidget(Caption("S&pread:", spread_));
  page->addWidget(spread_, 1);
  page->addLayout(closeRow);

  setTabOrder(folder_, choose_);
  setTabOrder(choose_, table_);
  setTabOrder(table_, skipped_);
  setTabOrder(skipped_, spread_);
  setTabOrder(spread_, close_);
  resize(620, 420);
}

QString AccuracyView::Folder() const { return folder_->text(); }

void AccuracyView::ShowFolder(const QString& folder) {
  folder_->setText(folder);
  table_->clear();
  skipped_->clear();
  spread_->clear();

  std::string error;
  const std::vector<std::string> files =
      CalculationFilesIn(QFile::encodeName(folder).toStdString(), error);
  if (!error.empty()) {
    spread_->setPlainText("This folder cannot be read: " + QString::fromLocal8Bit(error) + ".");
    return;
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);  // each file is loaded and calculated
  const AccuracyReport report = FolderReport(files);
  QGuiApplication::restoreOverrideCursor();

  for (const AccuracyEntry& e : report.entries) {
    const QString path = SystemPath(e.file.value_or(std::string()));
    const QString name = QFileInfo(path).fileName();
    if (e.skipped) {
      const QString reason = QString::fromStdString(*e.skipped);
      auto* row = new QTreeWidgetItem(skipped_, {name, reason});
      row->setToolTip(0, path);
      row->setToolTip(1, reason);
      continue;
    }
    auto* row = new QTreeWidgetItem(
        table_, {QString::fromStdString(ProbableText(e)), QString::fromStdString(ActualText(e)),
                 QString::fromStdString(ErrorText(e)), name});
    for (int column = 0; column < kFileColumn; ++column)
      row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    row->setToolTip(kFileColumn, path);
  }

  if (!report.overall) {
    spread_->setPlainText(QString::fromLatin1(kNothingCounts));
    return;
  }
  QStringList lines = {QString::fromStdString(OverallText(*report.overall))};
  for (const AccuracyGroup& g : report.groups) lines << ToQt(GroupText(g));
  const std::vector<std::string> outliers = OutlierLines(report);
  if (!outliers.empty()) lines << QString();
  for (const std::string& line : outliers) lines << SystemPath(line);
  spread_->setPlainText(lines.join('\n'));
}

void AccuracyView::ChooseFolder() {
  const std::optional<QString> folder = askFolder_ ? askFolder_() : FolderFromDialog();
  if (folder) ShowFolder(*folder);
}

std::optional<QString> AccuracyView::FolderFromDialog() {
  QFileDialog dialog(this, "Choose the Folder of Finished Files");
  dialog.setObjectName("AccuracyFolderDialog");
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  const QString movies = QDir::current().filePath("Movies");
  if (!Folder().isEmpty())
    dialog.setDirectory(Folder());
  else if (QFileInfo(movies).isDir())
    dialog.setDirectory(movies);
  const int answer = dialog.exec();
  activateWindow();  // the keys come back to the view
  if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace tarvelo::gui
