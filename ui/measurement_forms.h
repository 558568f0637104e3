#pragma once
// The two measurement dialogs: TMeasurementForm, the value dialog a drafting macro
// fills row by row, and TMmtForm, the measurement-table dialog that loads a table
// file, lets the user edit values and the person, and prints the table as a web
// page. Both show the selected measurement's picture and notes beside the grid.
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <optional>
#include <vector>

#include "foundation/measure_table.h"
#include "platform/ansi_string.h"
#include "ui/base_form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class Panel;

// A value in inches as the dialogs show it: in display units, rounded to two
// decimals, as the shortest decimal text.
AnsiString MeasurementValueText(double inches);
// The web page of a table as the Print button writes it; texts from the table and
// the form are escaped.
AnsiString MeasurementTableHtml(const AnsiString& heading, const AnsiString& person, const MmtData& table,
                                const AnsiString& notes);

// A measurement's picture and notes, looked up beside the tables.
struct MeasurementExtras {
  std::optional<QImage> Picture;
  std::optional<QStringList> Notes;
};
MeasurementExtras LoadMeasurementExtras(const AnsiString& pictureName, const AnsiString& tableName,
                                        const AnsiString& extraFolder);

class TMeasurementForm : public QDialog, public TBaseForm {
 public:
  explicit TMeasurementForm(QWidget* owner);

  Panel* ButtonPanel = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QLabel* Hidden = nullptr;
  QTableWidget* Grid = nullptr;
  Panel* RightPanel = nullptr;
  QLabel* PictBox = nullptr;
  QPlainTextEdit* PictMemo = nullptr;

  AnsiString PictureFolder;
  int RowCount = 0;

  void AddRow();
  void SetRowName(const AnsiString& text);
  void SetRowValue(const AnsiString& text);
  void AddRowInfo(const AnsiString& pictureName, const AnsiString& tableName);
  AnsiString RowValue(int row) const;
  // Shows row r's picture and notes.
  void StringGrid1SelectCell(int row);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AdjustLayout();
  std::vector<MeasurementExtras> extras_;
  int largestHeight_ = 200;
  int largestWidth_ = 200;
};

class TMmtForm : public QDialog, public TBaseForm {
 public:
  explicit TMmtForm(QWidget* owner);

  Panel* Panel2 = nullptr;
  QLabel* NameLabel = nullptr;
  QLineEdit* MmtNameEdit = nullptr;
  QTableWidget* Grid = nullptr;
  Panel* RightPanel = nullptr;
  QLabel* PictBox = nullptr;
  QPlainTextEdit* PictMemo = nullptr;
  Panel* Panel1 = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* PrintButton = nullptr;

  // Fills the form from a table file; false when the file does not read.
  bool LoadTable(const AnsiString& path);
  // The edited table as table text. Values whose cells were not edited keep their
  // loaded value exactly; names are not editable.
  AnsiString TableText();
  // The row (from 1) whose value cannot be read as a number; 0 when all read.
  int UnreadableRow() const;
  void GridSelectCell(int row);
  void PrintButtonClick();
  const MmtData& Table() const { return table_; }
  int ExtraWidth() const { return extraWidth_; }
  int ExtraHeight() const { return extraHeight_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void FormClose();
  MmtData table_;
  AnsiString notes_;
  std::vector<MeasurementExtras> extras_;
  std::vector<AnsiString> shownValues_;  // each row's value text as loaded
  int largestHeight_ = 200;
  int largestWidth_ = 200;
  int extraWidth_ = 0;
  int extraHeight_ = 0;
  bool enlarged_ = false;
};

// The measurement-table dialog of the dialog service: the edited table's text, or
// "" when cancelled or when the table could not be read (that is reported).
AnsiString AskMeasurementTableWithForm(const AnsiString& tablePath);
