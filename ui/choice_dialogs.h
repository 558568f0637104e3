#pragma once
// The small choice forms of the dialog service and the macro requests:
//   TListDialog        one entry of a list (the "Which object" chooser, macro lists);
//   TOrderListBoxForm  a new order of a list, by the arrow buttons or by dragging;
//   TPleatForm         a pleat depth, with a picture of what the depth measures;
//   TStyleForm         one of a macro's styles, each with a picture.
// Each form's handlers are plain members, so that what a click does can be run
// without showing the form.
#include <QDialog>
#include <QListWidget>
#include <QPoint>
#include <functional>
#include <vector>

#include "platform/ansi_string.h"
#include "ui/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class RadioGroup;

// ---- List chooser --------------------------------------------------------------------------

class TListDialog : public QDialog, public TBaseForm {
 public:
  explicit TListDialog(QWidget* owner = nullptr);

  // The caller's title shown above the list as well: it is the question the list
  // answers, and a window frame may show no title at all.
  QLabel* TitleLabel = nullptr;
  QListWidget* ListBox = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  // Hears the 1-based position of the entry clicked (0 when none is selected).
  std::function<void(int)> OnItemClick;

  // 0-based position of the first selected entry; -1 when none is.
  int SelectedIndex() const;
  // Selects the position alone; a position outside the list selects nothing.
  void SelectIndex(int index);
  // Closes with OK when an entry is chosen, or when the list is empty; otherwise
  // asks for an entry and stays open.
  void OkButtonClick();
  void ListBoxClick();
  void ListBoxDblClick() { done(QDialog::Accepted); }

 protected:
  void changeEvent(QEvent* event) override;
};

// The list chooser from ListBegin until ListRun returns; null otherwise.
extern TListDialog* ListDialog;

// ---- Order list ----------------------------------------------------------------------------

class TOrderListBoxForm;

// The order form's list: a drag starts from an entry and may end only on the list.
class OrderListBox : public QListWidget {
 public:
  OrderListBox(TOrderListBoxForm* form, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TOrderListBoxForm* form_;
};

class TOrderListBoxForm : public QDialog, public TBaseForm {
 public:
  explicit TOrderListBoxForm(QWidget* owner = nullptr);

  OrderListBox* ListBox = nullptr;
  QToolButton* UpButton = nullptr;
  QToolButton* DownButton = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  // Where in the list the mouse button last went down.
  QPoint PressPoint{0, 0};

  void AddItem(const AnsiString& item);
  std::vector<AnsiString> Items() const;
  // Selects the first entry when there is one (after the entries are added).
  void SelectFirst();

  // Up and Down enabled where a move is possible from the selected entry.
  void UpdateOrderButtons();
  void ListBoxClick() { UpdateOrderButtons(); }
  void ListBoxMouseDown(QPoint point) { PressPoint = point; }
  // A drag is taken only from the list itself.
  bool ListBoxDragOver(const QObject* source) const { return source == ListBox; }
  // Moves the entry under PressPoint to the place of the entry under the drop
  // point; nothing when either point is off every entry.
  void ListBoxDragDrop(QPoint drop);
  void UpButtonClick() { MoveSelected(-1); }
  void DownButtonClick() { MoveSelected(1); }

 private:
  void MoveItem(int from, int to);
  void MoveSelected(int step);
};

// The order list from OrderBegin until OrderRun returns; null otherwise.
extern TOrderListBoxForm* OrderListBoxForm;

// ---- Pleat depth ---------------------------------------------------------------------------

class TPleatForm : public QDialog, public TBaseForm {
 public:
  explicit TPleatForm(QWidget* owner = nullptr);

  QLabel* PleatDepthLabel = nullptr;
  QLineEdit* DepthEdit = nullptr;
  QLabel* Image1 = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // The number in DepthEdit; false when the text is not a number.
  bool ReadDepth(double& depth) const;
  // OK: a depth that is not a number is refused with a message and the form
  // stays open.
  void OkButtonClick();
};

// The folded pleat: fold edge A over edge B, "A-B = pleat depth" (516 x 630).
QImage PleatPicture();

// ---- Style choice --------------------------------------------------------------------------

class TStyleForm : public QDialog, public TBaseForm {
 public:
  explicit TStyleForm(QWidget* owner = nullptr);

  QLabel* Image1 = nullptr;
  RadioGroup* Radio = nullptr;
  QPushButton* Button1 = nullptr;  // ends with OK, Tag 0
  QPushButton* Button2 = nullptr;  // ends with Yes, Tag 1
  QPushButton* Button3 = nullptr;  // ends with No
  AnsiString PictureFolder;            // put before each picture name
  std::vector<AnsiString> Pictures;    // one per radio item
  int Tag = 0;

  // Sets the radio items (the group's own items are replaced).
  void SetItems(const std::vector<AnsiString>& items);
  // Shows the picture of the chosen item (".BMP" or ".JPG"); hides the picture
  // when it is of another kind or does not load.
  void RadioClick();
  void Button1Click() { Tag = 0; }
  void Button2Click() { Tag = 1; }

 protected:
  void showEvent(QShowEvent* event) override;
};

// Sizes the style form to its largest picture and its radio items, and puts the
// buttons under both.
void FitStyleFormToPictures(TStyleForm& form);
