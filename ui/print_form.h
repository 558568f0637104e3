#pragma once
// TPrintForm: "Print Preview", the modal form through which every printout goes.
// It shows the print region with its page grid (PageGrid, whose state it carries),
// and lets the user choose the print scale, shift the drawing on the pages, pick the
// pages, choose the page decorations and the print order, set up the printer and
// print, all pages or layer by layer.
//
// Modes: 0 the visible drawing, 1 the marker (from 0 to its used length across the
// fabric width), 2 the given region, 3 only the form and its texts (the text dump).
// While the form is open the drawing's objects stand moved by the centring shift;
// every way the form closes takes it back, and the vertex display is off until the
// form is destroyed.
//
// Prints go to the program's printer as the printer set-up left it: a printer of the
// system or a PDF file, on its paper, the page numbers chosen there counting this
// preview's sheets in print order (a new preview prints all its sheets again). A PDF
// file takes one print of the drawing it was chosen for; the print names the
// drawing (the PDF's title).
//
// Numbers typed in the form are read with '.' whatever the locale. A text that is
// not a number is refused quietly: the offsets read it as 0, the up-down buttons and
// the scale change nothing; a scale of 0 or less is refused too.
#include <QDialog>

#include <functional>
#include <memory>

#include "ui/base_form.h"
#include "ui/components.h"
#include "ui/painted_box.h"
#include "ui/print_pages.h"

class QCheckBox;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;
class QWidget;
class Panel;
class RadioGroup;

// The preview's paint box: it also tells where the pointer is (moves and presses).
class PreviewBox : public PaintedBox {
 public:
  explicit PreviewBox(QWidget* parent = nullptr);
  std::function<void(int, int)> OnMouseMove;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

class TPrintForm : public QDialog, public TBaseForm, public PageGrid {
 public:
  // `left` .. `bottom` in drawing inches: the region of mode 2.
  TPrintForm(QWidget* owner, int mode, double left, double right, double top, double bottom);
  ~TPrintForm() override;

  // --- Controls ----------------------------------------------------------------------
  QTabWidget* PageControl = nullptr;
  QWidget* PrintAreaTab = nullptr;
  QWidget* TabSheet2 = nullptr;
  Panel* Panel5 = nullptr;
  PreviewBox* PaintBox = nullptr;
  Panel* HorzScrollPanel = nullptr;
  QScrollBar* HorzScroll = nullptr;
  QScrollBar* VertScroll = nullptr;
  QLabel* PrintScaleLabel = nullptr;
  QRadioButton* Radio100 = nullptr;
  QRadioButton* Radio50 = nullptr;
  QRadioButton* Radio25 = nullptr;
  QRadioButton* RadioFit = nullptr;
  QRadioButton* RadioScale = nullptr;
  QLineEdit* Scale = nullptr;
  QCheckBox* Yardage = nullptr;
  QLabel* OffsetLabel = nullptr;
  QLabel* HorizontalLabel = nullptr;
  QLabel* VerticalLabel = nullptr;
  QLabel* IncrementLabel = nullptr;
  QLineEdit* HorzOffset = nullptr;
  QLineEdit* VertOffset = nullptr;
  QLineEdit* Increment = nullptr;
  UpDown* UpDown1 = nullptr;
  UpDown* UpDown2 = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // zoom in
  QToolButton* SpeedButton2 = nullptr;  // zoom out
  QToolButton* SpeedButton3 = nullptr;  // zoom all
  QPushButton* SelectNoneButton = nullptr;
  QPushButton* SelectAllButton = nullptr;
  QPushButton* ZoomAll = nullptr;
  QLabel* PageNumberCaption = nullptr;
  QLabel* PageCountLabel = nullptr;
  QCheckBox* PageLabels = nullptr;
  QCheckBox* AlignmentMarks = nullptr;
  QCheckBox* FileName = nullptr;
  RadioGroup* PrintFirst = nullptr;
  QPushButton* PrintButton = nullptr;
  QPushButton* PrinterSetupButton = nullptr;
  QPushButton* PrintLayersButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // --- State besides the page grid ---------------------------------------------------
  std::unique_ptr<DeviceGraphics> PreviewGraphics;  // the paint box's renderer
  bool SavedVertices = false;  // the drawing's vertex display when the form was built
  double HomeX = 0.0;          // the preview's origin after Zoom All
  double HomeY = 0.0;
  double VisibleH = 100.0;     // percent of the grid's width and height shown
  double VisibleV = 100.0;
  int MouseX = 0;              // the last pointer position over the paint box
  int MouseY = 0;
  int Mode = 0;

  // --- Handlers -------------------------------------------------------------------------
  void ZoomAllClick();
  void ZoomInClick() { ZoomBy(1.5); }
  void ZoomOutClick() { ZoomBy(0.666666); }
  void ZoomBy(double factor);
  void HorzScrollChange();
  void VertScrollChange();
  void Radio100Click() { FixedScale(Radio100, PrintScaleChoice::Full, 1.0); }
  void Radio50Click() { FixedScale(Radio50, PrintScaleChoice::Half, 2.0); }
  void Radio25Click() { FixedScale(Radio25, PrintScaleChoice::Quarter, 4.0); }
  void RadioFitClick();
  void RadioScaleClick();
  // The typed percentage becomes the print scale; nothing changes for a text that
  // is not a number, for 0 or less, or for more than 100000.
  void ScaleExit();
  void PaintBoxMouseMove(int x, int y);
  // Toggles the page under the pointer; the page right of or above a page line.
  void PaintBoxClick();
  void SelectNoneButtonClick();
  void SelectAllButtonClick();
  // The offset plus (up) or minus the increment, as the offset's text.
  void UpDown1Click(bool up) { Step(HorzOffset, up); }
  void UpDown2Click(bool up) { Step(VertOffset, up); }
  void HorzOffsetChange();
  // Prints all selected pages and closes with OK; a printer failure passes on and
  // the form stays open. With no page selected the user is told that there is
  // nothing to print, and nothing is. A printer not ready for this drawing's print
  // (no printer on the machine, no PDF file chosen for this drawing, or one an
  // earlier print wrote) is set up first; cancelling that prints nothing. A file
  // that came under the PDF's name since the set-up is asked about first with the
  // set-up's replace question; No prints nothing.
  void PrintButtonClick();
  void PrintLayersButtonClick();
  // The printer set-up with the page numbers of this preview's sheets.
  void PrinterSetupButtonClick();
  void Repaint();

  // An offset edit's text in inches: empty or not a number gives 0.
  double ReadOffset(const QLineEdit* edit) const;
  // The options of the page grid from the controls.
  void ReadControls();
  // The preview painted into the image (the paint box paints the same).
  void RenderPreview(QImage& image);

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void PrepareRegion(double left, double right, double top, double bottom);
  void FixedScale(QRadioButton* chosen, PrintScaleChoice choice, double printScale);
  void CheckOnly(QRadioButton* chosen);
  void Step(QLineEdit* edit, bool up);
  void SetScroll(QScrollBar* bar, int pageSize, int position);
  void PaintBoxPaint(QPainter& painter);
  // Runs a print and closes with OK; a failure goes to the exception box.
  void RunPrint(bool byLayer);
  // The printer set-up; when accepted, the grid for the printer's paper (the pages
  // picked kept while the grid is the same) and true. gridChanged, when given, tells
  // whether the grid changed.
  bool SetUpPrinter(bool* gridChanged);
  bool shown_ = false;
};

// The number in a text typed into the form: '.' as the decimal separator, a
// trailing '.' allowed ("2." reads 2); false for anything else, "" and "-" included.
bool ReadTypedNumber(const AnsiString& text, double& value);
