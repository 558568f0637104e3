/*
 * Builds the two measurement dialogs and the helpers they share: turning an inch value into
 * display text rounded to hundredths, an HTML page of a table, and finding a measurement's
 * optional picture and notes beside the table. TMeasurementForm is filled row by row from outside
 * (AddRow, then the row's name, value and AddRowInfo), so each entry in extras_ lines up with its
 * grid row. TMmtForm reads a whole table from a file, shows each value as text, and on OK converts
 * back only the cells whose text changed. Both forms show the selected row's picture and notes in
 * a right panel that grows to fit the largest picture. AskMeasurementTableWithForm runs load,
 * dialog and write-back in that order.
 */
#include "ui/measurement_forms.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "foundation/regular_exp.h"
#include "foundation/text_helpers.h"
#include "foundation/number_text.h"
#include "ui/components.h"
#include "ui/dialog_imp.h"
#include "ui/qt_text.h"
#include "ui/translate.h"

namespace {

// Starting side, in pixels, of the picture panel and picture box; the forms later widen and
// heighten them to the largest picture loaded.
constexpr int kPictureSide = 200;

// Without a SystemObject, values pass through unchanged, so they are shown and read back in
// inches.
double ToDisplay(double inches) { return SystemObject ? SystemObject->ToDisplayUnits(inches, false) : inches; }
double ToInches(double value) { return SystemObject ? SystemObject->ToInternalUnits(value, false) : value; }

// Only &, < and > are replaced, one character at a time, so an existing "&amp;" becomes
// "&amp;amp;"; quotes stay as they are, which only suits element text, where every result here
// goes.
AnsiString EscapeHtml(const AnsiString& text) {
  AnsiString out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// Commas become dots so "12,5" reads as 12.5; blank text, text ParseNumber rejects, and infinite
// or NaN results all give false.
bool ReadCellNumber(const QString& cell, double& value) {
  AnsiString text = TrimText(FromQt(cell));
  std::replace(text.begin(), text.end(), ',', '.');
  return !text.empty() && ParseNumber(text, value) && std::isfinite(value);
}

// Both boxes are cleared first, so a row without a picture or notes, or an index out of range such
// as the -1 sent when the grid loses its current cell, leaves the panel empty.
void ShowExtras(const std::vector<MeasurementExtras>& extras, int index, QLabel* picture, QPlainTextEdit* memo) {
  picture->clear();
  memo->clear();
  if (index < 0 || index >= static_cast<int>(extras.size())) return;
  const MeasurementExtras& entry = extras[static_cast<std::size_t>(index)];
  if (entry.Picture) picture->setPixmap(QPixmap::fromImage(*entry.Picture));
  if (entry.Notes) memo->setPlainText(entry.Notes->join('\n'));
}

// Sets the picture and memo out-parameters; the picture keeps a fixed height while the memo takes
// stretch 1 and gets any extra height.
Panel* PicturePanel(QWidget* owner, QLabel*& picture, QPlainTextEdit*& memo) {
  auto* panel = new Panel(owner);
  panel->setObjectName("RightPanel");
  panel->SetPanelWidth(kPictureSide);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  picture = new QLabel(panel);
  picture->setObjectName("PictBox");
  picture->setFixedHeight(kPictureSide);
  picture->setAlignment(Qt::AlignCenter);
  column->addWidget(picture);
  memo = new QPlainTextEdit(panel);
  memo->setObjectName("PictMemo");
  memo->setReadOnly(true);
  memo->setMinimumHeight(20);  // the form's designed height is its smallest
  column->addWidget(memo, 1);
  return panel;
}

}  // namespace

AnsiString MeasurementValueText(double inches) {
  const double shown = std::trunc(ToDisplay(inches) * 100 + 0.5) * 0.01;
  return GeneralNumberText(shown);
}

// Heading, person, names and notes are escaped; values are plain number text and go in as they
// are.
AnsiString MeasurementTableHtml(const AnsiString& heading, const AnsiString& person, const MmtData& table,
                                const AnsiString& notes) {
  AnsiString page = "<html>\n<head>\n<title>" + EscapeHtml(person) + "</title>\n";
  page += "<style type=\"text/css\">\n</style>\n</head>\n<body>\n";
  page += "<h1>" + EscapeHtml(heading) + " " + EscapeHtml(person) + "</h1>";
  page += "<table>\n  <tr>\n    <th>Measure</th>\n    <th>Value</th>\n  </tr>\n";
  // Expects Names and Values to hold at least Count() entries each.
  for (int i = 0; i < table.Count(); ++i) {
    page += "  <tr>\n    <td>" + EscapeHtml(table.Names[static_cast<std::size_t>(i)]) + "</td>\n";
    page += "    <td>" + MeasurementValueText(table.Values[static_cast<std::size_t>(i)]) + "</td>\n  </tr>\n";
  }
  page += "</table>\n<pre>" + EscapeHtml(RemoveCarriageReturns(notes)) + "</pre>\n</body>\n";
  return page;
}

// An empty picture name means no lookup at all; otherwise "<name>.jpg" and "<name>.txt" are looked
// up separately, so either can be present without the other.
MeasurementExtras LoadMeasurementExtras(const AnsiString& pictureName, const AnsiString& tableName,
                                        const AnsiString& extraFolder) {
  MeasurementExtras extras;
  if (pictureName.empty()) return extras;
  const AnsiString picturePath = FindMeasureFile(pictureName + ".jpg", tableName, extraFolder);
  QImage image;
  if (!picturePath.empty() && image.load(ToQt(picturePath), "JPG")) extras.Picture = image;
  const AnsiString notesPath = FindMeasureFile(pictureName + ".txt", tableName, extraFolder);
  // The QFile open only checks that the notes can be read; ReadTextFile supplies the text, which
  // is split into lines once carriage returns are removed.
  QFile notes(ToQt(notesPath));
  if (!notesPath.empty() && notes.open(QIODevice::ReadOnly))
    extras.Notes = ToQt(RemoveCarriageReturns(ReadTextFile(notesPath))).split('\n');
  return extras;
}

// --- The macro's measurement dialog ------------------------------------------------

TMeasurementForm::TMeasurementForm(QWidget* owner) : QDialog(owner), TBaseForm(this, "MeasurementForm") {
  // Hidden is an invisible label used only to measure name widths in AdjustLayout; the grid has
  // two columns, names and values.
  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  Grid = new QTableWidget(0, 2, this);
  Grid->setObjectName("Grid");
  Grid->horizontalHeader()->hide();
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Grid->verticalHeader()->hide();
  Grid->setMinimumWidth(150);
  row->addWidget(Grid, 1);
  RightPanel = PicturePanel(this, PictBox, PictMemo);
  row->addWidget(RightPanel);
  column->addLayout(row, 1);
  ButtonPanel = new Panel(this);
  ButtonPanel->setObjectName("ButtonPanel");
  auto* buttons = new QHBoxLayout(ButtonPanel);
  Hidden = new QLabel(ButtonPanel);
  Hidden->setObjectName("Hidden");
  Hidden->hide();
  buttons->addStretch(1);
  OkButton = new QPushButton("OK", ButtonPanel);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  CancelButton = new QPushButton(ToQt(Translate("Cancel")), ButtonPanel);
  CancelButton->setObjectName("CancelButton");
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  column->addWidget(ButtonPanel);
  connect(OkButton, &QPushButton::clicked, this, [this] { accept(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
  // Here the row is 0-based, matching the index into extras_.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this](int r) { StringGrid1SelectCell(r); });
  resize(500, 325);
  FinishDesign();
}

// The first call sets the grid to one row whatever it held; later calls add one. SetRowName,
// SetRowValue and AddRowInfo then act on the last row, so they must follow AddRow.
void TMeasurementForm::AddRow() {
  Grid->setRowCount(RowCount == 0 ? 1 : Grid->rowCount() + 1);
  ++RowCount;
}

// Names are made read-only; value cells stay editable.
void TMeasurementForm::SetRowName(const AnsiString& text) {
  if (Grid->rowCount() == 0) return;
  auto* item = new QTableWidgetItem(ToQt(text));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  Grid->setItem(Grid->rowCount() - 1, 0, item);
  AdjustLayout();
}

void TMeasurementForm::SetRowValue(const AnsiString& text) {
  if (Grid->rowCount() > 0) Grid->setItem(Grid->rowCount() - 1, 1, new QTableWidgetItem(ToQt(text)));
}

// A row whose value was never set yields an empty string.
AnsiString TMeasurementForm::RowValue(int row) const {
  const QTableWidgetItem* item = Grid->item(row, 1);
  return item ? FromQt(item->text()) : AnsiString();
}

// Call once per row, in order, or extras_ indexes stop matching grid rows.
void TMeasurementForm::AddRowInfo(const AnsiString& pictureName, const AnsiString& tableName) {
  MeasurementExtras extras = LoadMeasurementExtras(pictureName, tableName, PictureFolder);
  if (extras.Picture) {
    largestWidth_ = std::max(largestWidth_, extras.Picture->width());
    largestHeight_ = std::max(largestHeight_, extras.Picture->height());
  }
  extras_.push_back(std::move(extras));
  AdjustLayout();
}

// Two columns of equal width each need room for the widest name, hence 2 * widest plus the panel
// and a margin.
void TMeasurementForm::AdjustLayout() {
  int widest = 0;
  for (int r = 0; r < Grid->rowCount(); ++r) {
    const QTableWidgetItem* item = Grid->item(r, 0);
    Hidden->setText(item ? item->text() : QString());
    widest = std::max(widest, Hidden->sizeHint().width());
  }
  // The panel holds the picture box edge to edge: no margin of its own.
  RightPanel->SetPanelWidth(largestWidth_);
  RightPanel->setFixedWidth(RightPanel->PanelWidth());
  // Grow is taken before the box is resized: with a 260-pixel picture and a 200-pixel box the
  // dialog grows 60, and a later call with the box already at 260 grows 0.
  const int grow = largestHeight_ - PictBox->height();
  PictBox->setFixedHeight(largestHeight_);
  resize(RightPanel->PanelWidth() + 2 * widest + 40, height() + std::max(0, grow));
}

void TMeasurementForm::StringGrid1SelectCell(int row) { ShowExtras(extras_, row, PictBox, PictMemo); }

void TMeasurementForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Grid->setFocus();
  // Selecting row 0 shows the first picture when the form opens.
  StringGrid1SelectCell(0);
}

void TMeasurementForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Stretch mode sizes the sections; the default size is kept at half the grid width and never
  // below 1.
  Grid->horizontalHeader()->setDefaultSectionSize(std::max(1, Grid->width() / 2));
}

// --- The measurement-table dialog --------------------------------------------------

TMmtForm::TMmtForm(QWidget* owner) : QDialog(owner), TBaseForm(this, "MmtForm") {
  setWindowTitle("Measurement Table");
  auto* column = new QVBoxLayout(this);
  Panel2 = new Panel(this);
  Panel2->setObjectName("Panel2");
  auto* top = new QHBoxLayout(Panel2);
  NameLabel = new QLabel("Measurement table for:", Panel2);
  NameLabel->setObjectName("NameLabel");
  NameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MmtNameEdit = new QLineEdit(Panel2);
  MmtNameEdit->setObjectName("MmtNameEdit");
  top->addWidget(NameLabel);
  top->addWidget(MmtNameEdit, 1);
  column->addWidget(Panel2);
  auto* row = new QHBoxLayout;
  Grid = new QTableWidget(1, 2, this);
  Grid->setObjectName("Grid");
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Grid->setMinimumHeight(40);
  row->addWidget(Grid, 1);
  RightPanel = PicturePanel(this, PictBox, PictMemo);
  row->addWidget(RightPanel);
  column->addLayout(row, 1);
  Panel1 = new Panel(this);
  Panel1->setObjectName("Panel1");
  auto* buttons = new QHBoxLayout(Panel1);
  PrintButton = new QPushButton("Print", Panel1);
  PrintButton->setObjectName("PrintButton");
  buttons->addWidget(PrintButton);
  buttons->addStretch(1);
  OkButton = new QPushButton("OK", Panel1);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", Panel1);
  CancelButton->setObjectName("CancelButton");
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  column->addWidget(Panel1);
  connect(OkButton, &QPushButton::clicked, this, [this] {
    // UnreadableRow gives a 1-based row, 0 meaning every cell is readable, hence bad - 1; the
    // error names the measurement, and the dialog stays open.
    if (const int bad = UnreadableRow()) {
      if (DialogService)
        DialogService->ReportError(Translate("This value is not a number:") + " " +
                                   FromQt(Grid->item(bad - 1, 0) ? Grid->item(bad - 1, 0)->text() : QString()));
      return;
    }
    accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
  // GridSelectCell takes 1-based rows, so the -1 sent on losing the current cell becomes 0 and is
  // ignored.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this](int r) { GridSelectCell(r + 1); });
  resize(525, 398);
  FinishDesign();
}

// The grid is filled from table_ even when the read fails; the return value only reports the read.
// Notes come from the same path with a .txt extension.
bool TMmtForm::LoadTable(const AnsiString& path) {
  setWindowTitle(ToQt(Translate("Measurement Table based on:") + " " + FileNamePart(path)));
  const bool read = ReadMeasurementTable(table_, path);
  const AnsiString notesPath = ChangeExtension(path, "txt");
  notes_ = PathIsFile(notesPath) ? ReadTextFile(notesPath) : AnsiString();
  Grid->setHorizontalHeaderLabels({ToQt(Translate("Measurement")), ToQt(Translate("Value"))});
  MmtNameEdit->setText(ToQt(table_.Person));
  Grid->setRowCount(table_.Count());
  extras_.clear();
  shownValues_.clear();
  for (int i = 0; i < table_.Count(); ++i) {
    const auto n = static_cast<std::size_t>(i);
    auto* name = new QTableWidgetItem(ToQt(table_.Names[n]));
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    Grid->setItem(i, 0, name);
    // The shown text is kept per row so that unchanged cells later keep their exact stored value
    // rather than the rounded one.
    shownValues_.push_back(MeasurementValueText(table_.Values[n]));
    Grid->setItem(i, 1, new QTableWidgetItem(ToQt(shownValues_.back())));
    MeasurementExtras extras = LoadMeasurementExtras(table_.Pictures[n], table_.Name, "");
    if (extras.Picture) {
      largestWidth_ = std::max(largestWidth_, extras.Picture->width());
      largestHeight_ = std::max(largestHeight_, extras.Picture->height());
    }
    extras_.push_back(std::move(extras));
  }
  // Both columns start at half the viewport, at least 1 pixel each.
  const int half = std::max(1, Grid->viewport()->width() / 2);
  Grid->setColumnWidth(0, half);
  Grid->setColumnWidth(1, half);
  return read;
}

// A cell whose text still equals its shown text is skipped without parsing; any other cell, or a
// missing one, must parse as a number.
int TMmtForm::UnreadableRow() const {
  for (int r = 0; r < Grid->rowCount(); ++r) {
    const QTableWidgetItem* cell = Grid->item(r, 1);
    double value = 0;
    if (r < static_cast<int>(shownValues_.size()) && cell && FromQt(cell->text()) == shownValues_[static_cast<std::size_t>(r)])
      continue;
    if (!cell || !ReadCellNumber(cell->text(), value)) return r + 1;
  }
  return 0;
}

// Only edited cells are converted from display units back to inches; an unedited cell keeps full
// precision, so a stored 12.346 shown as 12.35 stays 12.346.
AnsiString TMmtForm::TableText() {
  table_.Person = FromQt(MmtNameEdit->text());
  for (int r = 0; r < Grid->rowCount() && r < table_.Count(); ++r) {
    const QTableWidgetItem* cell = Grid->item(r, 1);
    if (!cell || FromQt(cell->text()) == shownValues_[static_cast<std::size_t>(r)]) continue;
    double value = 0;
    if (ReadCellNumber(cell->text(), value)) table_.Values[static_cast<std::size_t>(r)] = ToInches(value);
  }
  return MeasurementTableToText(table_);
}

void TMmtForm::GridSelectCell(int row) {
  if (row >= 1) ShowExtras(extras_, row - 1, PictBox, PictMemo);
}

// The enlargement happens once until FormClose undoes it; extraWidth_ and extraHeight_ record how
// much was added, e.g. a 320-pixel picture against a 200-pixel box adds 120 to the box, panel and
// dialog.
void TMmtForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!enlarged_) {
    enlarged_ = true;
    extraWidth_ = std::max(0, largestWidth_ - PictBox->width());
    extraHeight_ = std::max(0, largestHeight_ - PictBox->height());
    PictBox->setFixedSize(std::max(largestWidth_, PictBox->width()), std::max(largestHeight_, PictBox->height()));
    RightPanel->setFixedWidth(RightPanel->width() + extraWidth_);
    resize(width() + extraWidth_, height() + extraHeight_);
  }
  MmtNameEdit->setFocus();
  GridSelectCell(1);
}

// Takes away exactly what showEvent added, so repeated showings do not keep growing the form.
void TMmtForm::FormClose() {
  if (!enlarged_) return;
  enlarged_ = false;
  // The saved layout is the form's own size, not the one enlarged for the pictures.
  PictBox->setFixedSize(PictBox->width() - extraWidth_, PictBox->height() - extraHeight_);
  RightPanel->setFixedWidth(RightPanel->width() - extraWidth_);
  resize(width() - extraWidth_, height() - extraHeight_);
}

// Runs for accept, reject and a window close alike, before the dialog ends.
void TMmtForm::done(int result) {
  FormClose();
  QDialog::done(result);
}

// The page uses the edit's current name with the values held in table_, which TableText updates
// only after the dialog is accepted.
void TMmtForm::PrintButtonClick() {
  if (DialogService)
    DialogService->Inform("The Measurement Table will open in your web browser.  You can select the Print option "
                          "from your web browser or Save as HTML.",
                          "Measurement Table Print Info");
  const AnsiString page =
      MeasurementTableHtml(FromQt(NameLabel->text()), FromQt(MmtNameEdit->text()), table_, notes_);
  const AnsiString path = WriteTempFile(page, "html");
  // An empty path means the file could not be written, and nothing is opened.
  if (!path.empty()) OpenWithDesktop(path);
}

// Returns an empty string when the table cannot be read or the dialog is cancelled; otherwise the
// table text with the accepted edits.
AnsiString AskMeasurementTableWithForm(const AnsiString& tablePath) {
  TMmtForm form(nullptr);
  if (!form.LoadTable(tablePath)) {
    if (DialogService) DialogService->ReportError(Translate("Cannot read the measurement table") + " " + tablePath);
    return "";
  }
  return form.exec() == QDialog::Accepted ? form.TableText() : AnsiString();
}
