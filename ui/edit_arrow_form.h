#pragma once
// TEditArrowForm: "Edit Grading Arrows". Edits one grading arrow: its name and its
// values for the 24 sizes, nine rows at a time, in one of four display modes and a
// chosen unit (ArrowEditLogic holds what the edits do to the arrow).
//
// Changes go to the arrow as the user works: a typed value when its box loses the
// focus (or before a "B", an up-down, a Layer or OK click handles its row), an
// up-down or "B" click at once; the name only at OK. The mode and unit chosen stay
// after OK; closing in any other way puts back the ones from before, and a value
// still being typed then is not applied.
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "production/grading/arrow_edit_logic.h"
#include "ui/base_form.h"
#include "ui/components.h"

class ArrowPointClass;
class PaintedBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

inline constexpr int kArrowEditRows = 9;

class TEditArrowForm : public QDialog, public TBaseForm {
 public:
  // The form on that arrow (not owned); null gives a form that edits nothing.
  TEditArrowForm(QWidget* owner, ArrowPointClass* arrow);
  ~TEditArrowForm() override;

  ArrowPointClass* Arrow = nullptr;
  // The size each row shows, rows 0-8 top down.
  std::array<int, kArrowEditRows> RowSizes{};

  QLineEdit* Name = nullptr;
  QComboBox* UnitList = nullptr;
  QComboBox* ModeList = nullptr;  // "Polar", "X-Y", "Scaled", "Relative"
  QLabel* NameLabel = nullptr;
  QLabel* UnitsLabel = nullptr;
  QLabel* ModeLabel = nullptr;
  QLabel* LayerLabel = nullptr;
  QLabel* XLabel = nullptr;  // "dX", or "Distance" in Polar mode
  QLabel* YLabel = nullptr;  // "dY", or "Angle" in Polar mode
  QLabel* BreakLabel = nullptr;
  std::array<QLineEdit*, kArrowEditRows> Layer{};  // read-only; a click makes the base
  std::array<PaintedBox*, kArrowEditRows> Color{};
  std::array<QLineEdit*, kArrowEditRows> XEdit{};
  std::array<QLineEdit*, kArrowEditRows> YEdit{};
  std::array<UpDown*, kArrowEditRows> XUpDown{};
  std::array<UpDown*, kArrowEditRows> YUpDown{};
  std::array<QLabel*, kArrowEditRows> Break{};  // "B" on a break point; a click toggles it
  QScrollBar* ScrollBar = nullptr;  // the first size shown, 0-15
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // The logic on the arrow; null without an arrow or a system object.
  ArrowEditLogic* Logic() const { return logic_.get(); }

  // ---- Events ----------------------------------------------------------------------------
  void FormShow();
  void RefreshRows();
  void ModeListChange();
  void UnitListChange();
  void ScrollBarScroll();
  void LayerClick(int row);
  void BreakClick(int row);
  void UpDownClick(int row, bool xColumn, bool up);
  void EditExit(int row);
  // OK: the pending edit, the mode and unit kept, the name taken; closes with OK.
  void y();
  // Closing in any way: the kept mode and unit go back to the system object.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyFocusedEdit();
  void SetHeadings();
  void PaintColor(int row, QPainter& painter, const QRect& rect);

  std::unique_ptr<ArrowEditLogic> logic_;
  bool shown_ = false;
  bool filling_ = false;  // list changes made by the form itself
  bool closing_ = false;  // no edit is applied any more
};
