#pragma once
// TResizeMacroForm: the Project Editor, where the current drawing becomes a
// resize macro. What the editor does lives in ResizeMacroEditor (platform-free);
// this form shows its state on two pages, "Option Selection" and "Object
// Resizing", and forwards every user action to the editor's handler of the same
// name. Shown modally by the dialog service (AskResizeMacro).
#include <QDialog>

#include "builtins/resize_macro_editor.h"
#include "ui/base_form.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

class TResizeMacroForm : public QDialog, public TBaseForm {
 public:
  explicit TResizeMacroForm(QWidget* owner = nullptr);
  ~TResizeMacroForm() override;

  ResizeMacroEditor Editor;

  QTabWidget* PageControl = nullptr;
  QLineEdit* HeaderEdit = nullptr;
  QLineEdit* TitleEdit = nullptr;
  QLineEdit* OptionPictureEdit = nullptr;
  QPushButton* ClearOptionPicture = nullptr;
  QPushButton* OptionPictureButton = nullptr;
  QListWidget* NotUsedLayers = nullptr;
  QToolButton* AddLayerButton = nullptr;
  QToolButton* RemoveLayerButton = nullptr;
  QListWidget* UsedLayers = nullptr;
  QToolButton* MoveLayerUpButton = nullptr;
  QToolButton* MoveLayerDownButton = nullptr;
  QListWidget* NameList = nullptr;
  QToolButton* AddItemButton = nullptr;
  QToolButton* RemoveItemButton = nullptr;
  QListWidget* ItemList = nullptr;
  QToolButton* MoveItemUpButton = nullptr;
  QToolButton* MoveItemDownButton = nullptr;
  QTreeWidget* Tree = nullptr;
  QGroupBox* HorizontalGroup = nullptr;
  QLineEdit* HorzCaptionEdit = nullptr;
  QLineEdit* HorzPictureEdit = nullptr;
  QPushButton* HorzPictBrowseButton = nullptr;
  QPushButton* HorzPictClear = nullptr;
  QGroupBox* VerticalGroup = nullptr;
  QLineEdit* VertCaptionEdit = nullptr;
  QLineEdit* VertPictureEdit = nullptr;
  QPushButton* VertPictBrowseButton = nullptr;
  QPushButton* VertPictClear = nullptr;
  QButtonGroup* ResizeRadioGroup = nullptr;
  QCheckBox* AlignCheckBox = nullptr;
  QPushButton* LoadButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* CreateMacro = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // Shows the editor's lists, texts and enabled states.
  void ShowEditorState();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildSelectionPage();
  void BuildResizingPage();
  void Connect();
  // Runs a handler of the editor and shows its outcome.
  template <class Handler>
  void Run(Handler handler);

  bool showing_ = false;  // the widgets are being filled: their signals are ignored
  bool shown_ = false;
};

// The open editor; null when none is open.
extern TResizeMacroForm* ResizeMacroForm;

// Creates the editor, shows it modally and destroys it: true when it closed with OK.
bool RunResizeMacroForm(QWidget* owner);
