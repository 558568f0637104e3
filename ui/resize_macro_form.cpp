/*
 * Shows a ResizeMacroEditor's state in a two-page dialog and passes each user action back to it:
 * one page picks layers and options for a macro, the other sets how objects are resized, and a
 * button row loads, saves, creates, accepts or cancels. Every widget signal calls its editor
 * handler through Run, which then redraws the whole dialog from the editor's fields with
 * ShowEditorState. While ShowEditorState writes to the widgets, the showing_ flag makes Run drop
 * the signals that this writing raises, so a redraw never feeds back into the editor. The global
 * ResizeMacroForm points at the live dialog.
 */
#include "ui/resize_macro_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/qt_text.h"

// Set by the constructor; the destructor clears it only while it still points at that dialog, so a
// newer dialog's pointer survives an older one's destruction.
TResizeMacroForm* ResizeMacroForm = nullptr;

namespace {

// Radio captions in order: a caption's position is its id in ResizeRadioGroup, and that id is the
// editor's ResizeIndex (0 for None up to 5 for Size Both).
constexpr const char* kResizeCaptions[] = {
    "None",
    "Scale (% proportional)",
    "Resize (% disproportional)",
    "Size Horizontal (measurement X)",
    "Size Vertical (measurement Y)",
    "Size Both (measurements X/Y)",
};

// Sets the Qt object name and returns the widget as its own type, so a widget can be made, named
// and stored in a member in one expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// A named tool button showing the given text; the add and remove buttons use ">" and "<".
QToolButton* ToolButton(QWidget* owner, const char* name, const char* text) {
  auto* button = Named(new QToolButton(owner), name);
  button->setText(text);
  return button;
}

// A named tool button showing an arrow instead of text, for the move up and move down buttons.
QToolButton* ArrowButton(QWidget* owner, const char* name, Qt::ArrowType arrow) {
  auto* button = Named(new QToolButton(owner), name);
  button->setArrowType(arrow);
  return button;
}

// A labelled column: the label above the widget.
QVBoxLayout* Labelled(const char* label, QWidget* widget) {
  auto* column = new QVBoxLayout;
  column->addWidget(new QLabel(label));
  column->addWidget(widget);
  return column;
}

// Refills the list from the editor's box and makes its Selected row current; a negative Selected
// leaves no row current and clears any selection.
void ShowList(QListWidget* list, const ResizeMacroEditor::ListBox& box) {
  list->clear();
  for (const AnsiString& item : box.Items) list->addItem(ToQt(item));
  list->setCurrentRow(box.Selected);
  if (box.Selected < 0) list->clearSelection();
}

// Writes only when the text differs: while the user types, the editor usually keeps the text as
// typed and the edit keeps its cursor; a text the editor changed (a character Windows-1252 lacks
// comes back as '?') is written back.
void ShowText(QLineEdit* edit, const AnsiString& text) {
  const QString shown = ToQt(text);
  if (edit->text() != shown) edit->setText(shown);
}

}  // namespace

// The order matters: both pages and the buttons must exist before Connect wires their signals, and
// the first ShowEditorState then fills every widget from the editor before FinishDesign runs last.
TResizeMacroForm::TResizeMacroForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      TBaseForm(this, "ResizeMacroForm") {
  ResizeMacroForm = this;
  setWindowTitle("Project Editor");
  auto* column = new QVBoxLayout(this);
  PageControl = Named(new QTabWidget(this), "PageControl");
  column->addWidget(PageControl);
  BuildSelectionPage();
  BuildResizingPage();

  auto* buttons = new QHBoxLayout;
  LoadButton = Named(new QPushButton("Load MIF...", this), "LoadButton");
  SaveButton = Named(new QPushButton("Save MIF...", this), "SaveButton");
  CreateMacro = Named(new QPushButton("Create MAC...", this), "CreateMacro");
  OkButton = Named(new QPushButton("OK", this), "OkButton");
  CancelButton = Named(new QPushButton("Cancel", this), "CancelButton");
  // As the default button, Create MAC... is the one Enter presses in the dialog.
  CreateMacro->setDefault(true);
  for (QPushButton* button : {LoadButton, SaveButton, CreateMacro}) buttons->addWidget(button);
  buttons->addStretch(1);
  for (QPushButton* button : {OkButton, CancelButton}) buttons->addWidget(button);
  column->addLayout(buttons);
  PageControl->setCurrentIndex(0);
  Connect();
  ShowEditorState();
  FinishDesign();
}

TResizeMacroForm::~TResizeMacroForm() {
  if (ResizeMacroForm == this) ResizeMacroForm = nullptr;
}

// Grid columns: 0 the available list, 1 its add and remove buttons, 2 the used list with its move
// buttons, 3 the macro flow tree spanning all five rows; rows 0 to 2 hold the three text fields
// across columns 0 to 2, rows 3 and 4 the layer and option pairs.
void TResizeMacroForm::BuildSelectionPage() {
  auto* page = Named(new QWidget, "OptionSelection");
  PageControl->addTab(page, "Option Selection");
  auto* grid = new QGridLayout(page);

  HeaderEdit = Named(new QLineEdit(page), "HeaderEdit");
  TitleEdit = Named(new QLineEdit(page), "TitleEdit");
  OptionPictureEdit = Named(new QLineEdit(page), "OptionPictureEdit");
  ClearOptionPicture = Named(new QPushButton("Clear", page), "ClearOptionPicture");
  OptionPictureButton = Named(new QPushButton("Browse...", page), "OptionPictureButton");
  grid->addLayout(Labelled("Macro title", HeaderEdit), 0, 0, 1, 3);
  grid->addLayout(Labelled("Option title", TitleEdit), 1, 0, 1, 3);
  auto* picture = new QHBoxLayout;
  picture->addLayout(Labelled("Focus picture", OptionPictureEdit), 1);
  picture->addWidget(ClearOptionPicture, 0, Qt::AlignBottom);
  picture->addWidget(OptionPictureButton, 0, Qt::AlignBottom);
  grid->addLayout(picture, 2, 0, 1, 3);

  NotUsedLayers = Named(new QListWidget(page), "NotUsedLayers");
  UsedLayers = Named(new QListWidget(page), "UsedLayers");
  AddLayerButton = ToolButton(page, "AddLayerButton", ">");
  RemoveLayerButton = ToolButton(page, "RemoveLayerButton", "<");
  MoveLayerUpButton = ArrowButton(page, "MoveLayerUpButton", Qt::UpArrow);
  MoveLayerDownButton = ArrowButton(page, "MoveLayerDownButton", Qt::DownArrow);
  NameList = Named(new QListWidget(page), "NameList");
  ItemList = Named(new QListWidget(page), "ItemList");
  AddItemButton = ToolButton(page, "AddItemButton", ">");
  RemoveItemButton = ToolButton(page, "RemoveItemButton", "<");
  MoveItemUpButton = ArrowButton(page, "MoveItemUpButton", Qt::UpArrow);
  MoveItemDownButton = ArrowButton(page, "MoveItemDownButton", Qt::DownArrow);

  // Lays out one available/used pair on a grid row: the add and remove buttons are centred
  // vertically by stretches between the lists, the up and down buttons likewise beside the used
  // list, which takes the spare width of its cell.
  const auto pair = [&](int row, const char* leftLabel, QListWidget* left, QToolButton* add, QToolButton* remove,
                        const char* rightLabel, QListWidget* right, QToolButton* up, QToolButton* down) {
    grid->addLayout(Labelled(leftLabel, left), row, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch(1);
    grid->addLayout(middle, row, 1);
    auto* used = new QHBoxLayout;
    used->addLayout(Labelled(rightLabel, right), 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch(1);
    used->addLayout(moves);
    grid->addLayout(used, row, 2);
  };
  pair(3, "Available Layers", NotUsedLayers, AddLayerButton, RemoveLayerButton, "Used Layers", UsedLayers,
       MoveLayerUpButton, MoveLayerDownButton);
  pair(4, "Available Options", NameList, AddItemButton, RemoveItemButton, "Used Options", ItemList,
       MoveItemUpButton, MoveItemDownButton);

  // The tree only displays the editor's macro flow; disabled, it takes no clicks or keys.
  Tree = Named(new QTreeWidget(page), "Tree");
  Tree->setHeaderHidden(true);
  Tree->setRootIsDecorated(false);
  Tree->setEnabled(false);
  grid->addLayout(Labelled("Macro flow", Tree), 0, 3, 5, 1);
}

void TResizeMacroForm::BuildResizingPage() {
  auto* page = Named(new QWidget, "ObjectResizing");
  PageControl->addTab(page, "Object Resizing");
  auto* grid = new QGridLayout(page);

  auto* resize = Named(new QGroupBox("Resize", page), "ResizeRadioGroup");
  auto* choices = new QVBoxLayout(resize);
  // The button group is owned by the dialog, not by the group box; ids count up from 0 in caption
  // order.
  ResizeRadioGroup = new QButtonGroup(this);
  int index = 0;
  for (const char* caption : kResizeCaptions) {
    auto* choice = new QRadioButton(caption, resize);
    choices->addWidget(choice);
    ResizeRadioGroup->addButton(choice, index++);
  }
  grid->addWidget(resize, 0, 0, 2, 1);

  // Builds a titled group with a caption edit across its first row and a picture edit, Clear and
  // Browse... on the second, handing the new widgets back through the reference arguments.
  const auto inputGroup = [&](const char* title, const char* name, QLineEdit*& caption, QLineEdit*& picture,
                              QPushButton*& browse, QPushButton*& clear) {
    auto* group = Named(new QGroupBox(title, page), name);
    auto* rows = new QGridLayout(group);
    caption = new QLineEdit(group);
    picture = new QLineEdit(group);
    browse = new QPushButton("Browse...", group);
    clear = new QPushButton("Clear", group);
    rows->addWidget(new QLabel("Caption", group), 0, 0);
    rows->addWidget(caption, 0, 1, 1, 3);
    rows->addWidget(new QLabel("Picture", group), 1, 0);
    rows->addWidget(picture, 1, 1);
    rows->addWidget(clear, 1, 2);
    rows->addWidget(browse, 1, 3);
    return group;
  };
  HorizontalGroup =
      inputGroup("Horizontal", "HorizontalGroup", HorzCaptionEdit, HorzPictureEdit, HorzPictBrowseButton, HorzPictClear);
  VerticalGroup =
      inputGroup("Vertical", "VerticalGroup", VertCaptionEdit, VertPictureEdit, VertPictBrowseButton, VertPictClear);
  // The lambda names only the group, so its inner widgets get their object names here.
  HorzCaptionEdit->setObjectName("HorzCaptionEdit");
  HorzPictureEdit->setObjectName("HorzPictureEdit");
  HorzPictBrowseButton->setObjectName("HorzPictBrowseButton");
  HorzPictClear->setObjectName("HorzPictClear");
  VertCaptionEdit->setObjectName("VertCaptionEdit");
  VertPictureEdit->setObjectName("VertPictureEdit");
  VertPictBrowseButton->setObjectName("VertPictBrowseButton");
  VertPictClear->setObjectName("VertPictClear");
  grid->addWidget(HorizontalGroup, 0, 1);
  grid->addWidget(VerticalGroup, 1, 1);

  auto* align = new QHBoxLayout;
  align->addWidget(new QLabel("Align?", page));
  AlignCheckBox = Named(new QCheckBox("Align objects at 0,0", page), "AlignCheckBox");
  align->addWidget(AlignCheckBox);
  align->addStretch(1);
  grid->addLayout(align, 2, 0, 1, 2);
  // Row 3 stays empty and takes all spare height, keeping the groups at the top of the page.
  grid->setRowStretch(3, 1);
}

// Every editor call from a widget passes through here: dropped while ShowEditorState is writing
// (the widget's signal would otherwise call back into the editor), and followed by a full redraw
// so the widgets show whatever the handler changed.
template <class Handler>
void TResizeMacroForm::Run(Handler handler) {
  if (showing_) return;
  handler(Editor);
  ShowEditorState();
}

void TResizeMacroForm::Connect() {
  // Each change passes the whole text, converted to 8-bit text by FromQt, to the editor's setter
  // named by the member pointer.
  const auto edit = [this](QLineEdit* line, void (ResizeMacroEditor::*set)(const AnsiString&)) {
    connect(line, &QLineEdit::textChanged, this,
            [this, set](const QString& text) { Run([&](ResizeMacroEditor& e) { (e.*set)(FromQt(text)); }); });
  };
  edit(HeaderEdit, &ResizeMacroEditor::SetHeaderText);
  edit(TitleEdit, &ResizeMacroEditor::SetTitleText);
  edit(OptionPictureEdit, &ResizeMacroEditor::SetOptionPictureText);
  edit(HorzCaptionEdit, &ResizeMacroEditor::SetHorzCaptionText);
  edit(HorzPictureEdit, &ResizeMacroEditor::SetHorzPictureText);
  edit(VertCaptionEdit, &ResizeMacroEditor::SetVertCaptionText);
  edit(VertPictureEdit, &ResizeMacroEditor::SetVertPictureText);

  // auto* keeps the button's own class, so its clicked signal is taken from that class; the member
  // pointer picks the editor's handler.
  const auto click = [this](auto* button, void (ResizeMacroEditor::*handler)()) {
    connect(button, &std::remove_pointer_t<decltype(button)>::clicked, this,
            [this, handler] { Run([&](ResizeMacroEditor& e) { (e.*handler)(); }); });
  };
  click(ClearOptionPicture, &ResizeMacroEditor::ClearOptionPictureClick);
  click(OptionPictureButton, &ResizeMacroEditor::OptionPictureButtonClick);
  // The > and < buttons call the lists' double-click handlers, so a button acts on the selected
  // row as a double-click on it would.
  click(AddLayerButton, &ResizeMacroEditor::NotUsedLayersDblClick);
  click(RemoveLayerButton, &ResizeMacroEditor::UsedLayersDblClick);
  click(MoveLayerUpButton, &ResizeMacroEditor::MoveLayerUpButtonClick);
  click(MoveLayerDownButton, &ResizeMacroEditor::MoveLayerDownButtonClick);
  click(AddItemButton, &ResizeMacroEditor::NameListDblClick);
  click(RemoveItemButton, &ResizeMacroEditor::ItemListDblClick);
  click(MoveItemUpButton, &ResizeMacroEditor::MoveItemUpButtonClick);
  click(MoveItemDownButton, &ResizeMacroEditor::MoveItemDownButtonClick);
  click(HorzPictBrowseButton, &ResizeMacroEditor::HorzPictBrowseButtonClick);
  click(VertPictBrowseButton, &ResizeMacroEditor::VertPictBrowseButtonClick);
  click(HorzPictClear, &ResizeMacroEditor::HorzPictClearClick);
  click(VertPictClear, &ResizeMacroEditor::VertPictClearClick);
  click(LoadButton, &ResizeMacroEditor::LoadButtonClick);
  click(CreateMacro, &ResizeMacroEditor::CreateClick);
  connect(SaveButton, &QPushButton::clicked, this, [this] { Run([](ResizeMacroEditor& e) { e.SaveButtonClick(); }); });

  // A click passes the clicked row to the editor; a double-click first passes that row as a click
  // does and then calls the double-click handler, so the handler acts on the row that was
  // double-clicked.
  const auto list = [this](QListWidget* widget, void (ResizeMacroEditor::*onClick)(int),
                           void (ResizeMacroEditor::*onDoubleClick)()) {
    connect(widget, &QListWidget::itemClicked, this, [this, widget, onClick](QListWidgetItem* item) {
      Run([&](ResizeMacroEditor& e) { (e.*onClick)(widget->row(item)); });
    });
    connect(widget, &QListWidget::itemDoubleClicked, this, [this, widget, onClick, onDoubleClick](QListWidgetItem* item) {
      Run([&](ResizeMacroEditor& e) {
        (e.*onClick)(widget->row(item));
        (e.*onDoubleClick)();
      });
    });
  };
  list(NotUsedLayers, &ResizeMacroEditor::NotUsedLayersClick, &ResizeMacroEditor::NotUsedLayersDblClick);
  list(UsedLayers, &ResizeMacroEditor::UsedLayersClick, &ResizeMacroEditor::UsedLayersDblClick);
  list(NameList, &ResizeMacroEditor::NameListClick, &ResizeMacroEditor::NameListDblClick);
  list(ItemList, &ResizeMacroEditor::ItemListClick, &ResizeMacroEditor::ItemListDblClick);

  // idClicked fires only on a user's click, not when ShowEditorState checks a button; the check
  // box's toggled also fires when ShowEditorState sets it, and showing_ drops that call.
  connect(ResizeRadioGroup, &QButtonGroup::idClicked, this,
          [this](int id) { Run([&](ResizeMacroEditor& e) { e.SetResizeIndex(id); }); });
  connect(AlignCheckBox, &QCheckBox::toggled, this,
          [this](bool on) { Run([&](ResizeMacroEditor& e) { e.SetAlignChecked(on); }); });
  // OK and Cancel let the editor act first and then close the dialog with the matching result,
  // whatever the editor did; RunResizeMacroForm reads that result.
  connect(OkButton, &QPushButton::clicked, this, [this] {
    Run([](ResizeMacroEditor& e) { e.OkButtonClick(); });
    done(QDialog::Accepted);
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    Run([](ResizeMacroEditor& e) { e.CancelButtonClick(); });
    done(QDialog::Rejected);
  });
}

// showing_ stays true for the whole redraw, so the signals raised by setText, setChecked and clear
// here do not reach the editor.
void TResizeMacroForm::ShowEditorState() {
  showing_ = true;
  const ResizeMacroEditor& e = Editor;
  ShowText(HeaderEdit, e.HeaderText);
  ShowText(TitleEdit, e.TitleText);
  ShowText(OptionPictureEdit, e.OptionPictureText);
  ShowText(HorzCaptionEdit, e.HorzCaptionText);
  ShowText(HorzPictureEdit, e.HorzPictureText);
  ShowText(VertCaptionEdit, e.VertCaptionText);
  ShowText(VertPictureEdit, e.VertPictureText);
  ShowList(NotUsedLayers, e.NotUsedLayers);
  ShowList(UsedLayers, e.UsedLayers);
  ShowList(NameList, e.NameList);
  ShowList(ItemList, e.ItemList);
  // A ResizeIndex with no button leaves the current check as it is.
  if (QAbstractButton* choice = ResizeRadioGroup->button(e.ResizeIndex)) choice->setChecked(true);
  AlignCheckBox->setChecked(e.AlignChecked);

  // Rebuilds the flow tree from the editor's flat node list, where Depth gives the nesting and
  // parents[d] holds the last item made at depth d; depth 0 or an empty stack makes a top-level
  // item, any other node goes under the item one level up. Example: depths 0, 1, 1, 2 give A with
  // children B and C, and D under C.
  Tree->clear();
  std::vector<QTreeWidgetItem*> parents;
  for (const ResizeMacroEditor::TreeNode& node : e.Tree) {
    auto* item = node.Depth == 0 || parents.empty() ? new QTreeWidgetItem(Tree)
                                                    : new QTreeWidgetItem(parents[static_cast<std::size_t>(
                                                          std::min<int>(node.Depth, static_cast<int>(parents.size())) - 1)]);
    item->setText(0, ToQt(node.Text));
    parents.resize(static_cast<std::size_t>(node.Depth));
    parents.push_back(item);
  }
  Tree->expandAll();

  // Enabling follows the editor's flags; the option title, its picture edit and Browse... share
  // one flag, while Clear has its own.
  const ResizeMacroEditor::EnabledControls& on = e.Enabled;
  SaveButton->setEnabled(on.Save);
  HorizontalGroup->setEnabled(on.Horizontal);
  HorzPictClear->setEnabled(on.HorzClear);
  VerticalGroup->setEnabled(on.Vertical);
  VertPictClear->setEnabled(on.VertClear);
  OkButton->setEnabled(on.Ok);
  MoveLayerUpButton->setEnabled(on.MoveLayerUp);
  MoveLayerDownButton->setEnabled(on.MoveLayerDown);
  MoveItemUpButton->setEnabled(on.MoveItemUp);
  MoveItemDownButton->setEnabled(on.MoveItemDown);
  AddLayerButton->setEnabled(on.AddLayer);
  RemoveLayerButton->setEnabled(on.RemoveLayer);
  AddItemButton->setEnabled(on.AddItem);
  RemoveItemButton->setEnabled(on.RemoveItem);
  TitleEdit->setEnabled(on.OptionEdits);
  OptionPictureEdit->setEnabled(on.OptionEdits);
  OptionPictureButton->setEnabled(on.OptionEdits);
  ClearOptionPicture->setEnabled(on.ClearOptionPicture);
  showing_ = false;
}

// The editor's FormShow runs on the first show only, before Qt's own handling; Run then redraws
// the dialog from what FormShow set.
void TResizeMacroForm::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    Run([](ResizeMacroEditor& e) { e.FormShow(); });
  }
  QDialog::showEvent(event);
}

// The dialog lives only for this call; true when it was closed through OK.
bool RunResizeMacroForm(QWidget* owner) {
  TResizeMacroForm form(owner);
  return form.exec() == QDialog::Accepted;
}
