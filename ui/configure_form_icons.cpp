// The configuration form's "Icon Bar" page: the buttons of the main icon page as a
// list edited eight rows at a time (picture, command or macro, visibility, place),
// user buttons added and deleted, and "Defaults". The main window's buttons change
// only when the list is applied, except through "Defaults", which acts at once.
//
// A user button is one whose name contains "TestButton" and whose Tag is 0; an entry
// without a button counts as one. Applying removes every user button and makes
// them anew from the list, numbered from 0 in list order.
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "core/dialog_abs.h"
#include "foundation/collation.h"
#include "foundation/settings_store.h"
#include "ui/components.h"
#include "ui/configure_form.h"
#include "ui/configure_form_parts.h"
#include "ui/icon_imp.h"
#include "ui/main_window.h"
#include "ui/ves_button_widget.h"

using namespace configure;

namespace {

// Together with a Tag of 0, this part of a button's name marks it as a user button. New user
// buttons are also named with it.
constexpr const char* kUserButtonPrefix = "TestButton";
// Side of the square picture in each row, in pixels; the frame around it is 4 pixels larger.
constexpr int kRowPicture = 20;

// Calls its action for a left click or a double click on the objects it watches.
class ClickHook : public QObject {
 public:
  // The hook is owned by parent and runs action for every event of the given type on the objects
  // it filters.
  ClickHook(QObject* parent, QEvent::Type type, std::function<void()> action)
      : QObject(parent), type_(type), action_(std::move(action)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == type_) {
      action_();
      // A double click is swallowed so the widget does not act on it as well; a release is passed
      // on.
      return type_ == QEvent::MouseButtonDblClick;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QEvent::Type type_;
  std::function<void()> action_;
};

// The main window's buttons on the main icon page, in the order they were made.
std::vector<VesButton*> MainPageButtons() {
  std::vector<VesButton*> buttons;
  if (!Form1) return buttons;
  // Only direct children of the icon pane whose List includes fMainIcon count.
  for (VesButton* button : Form1->IconPane->findChildren<VesButton*>(Qt::FindDirectChildrenOnly))
    if (button->List.Contains(fMainIcon)) buttons.push_back(button);
  return buttons;
}

AnsiString DisplayName(const TFunction& command) {
  // Uses the language name when there is one, otherwise the internal name, matching what the
  // command combos list.
  return command.NameLang.empty() ? command.Name : command.NameLang;
}

// "TestButton" and the smallest number from 0 that no button of the main window has.
AnsiString FreeUserButtonName() {
  std::set<AnsiString> taken;
  // Every button below the icon pane counts, not only those of the main page. With TestButton0 and
  // TestButton2 taken, the result is TestButton1.
  if (Form1)
    for (VesButton* button : Form1->IconPane->findChildren<VesButton*>()) taken.insert(button->Name);
  for (int n = 0;; ++n) {
    const AnsiString name = kUserButtonPrefix + std::to_string(n);
    if (!taken.count(name)) return name;
  }
}

}  // namespace

QWidget* TConfigureForm::BuildIconPage() {
  auto* page = Named(new QWidget, "IconPage");
  auto* outer = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* rows = new QGridLayout;
  const char* const headers[] = {"Icon", "Visible", "Command", "or", "Macro"};
  const char* const headerNames[] = {"IconHeader", "VisibleHeader", "CommandHeader", "OrHeader", "MacroHeader"};
  // Five headers over six grid columns; the arrows' column has none.
  for (int c = 0; c < 5; ++c) rows->addWidget(NewLabel(page, headerNames[c], headers[c]), 0, c);
  IconMenu = Named(new QMenu(this), "IconMenu");
  QAction* remove = IconMenu->addAction("Delete");
  remove->setObjectName("Delete5");
  connect(remove, &QAction::triggered, this, [this] { DeleteClick(); });

  // Each row's handlers get the 1-based row number r + 1, which they check against kButtonRows.
  for (int r = 0; r < kButtonRows; ++r) {
    ButtonListType& row = ButtonRows[static_cast<std::size_t>(r)];
    const QString n = QString::number(r + 1);
    auto* frame = new Panel(page);
    frame->setObjectName("ImagePanel" + n);
    frame->setFrameShape(QFrame::Box);
    frame->setFixedSize(kRowPicture + 4, kRowPicture + 4);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    row.Image = new QLabel(frame);
    row.Image->setObjectName("Image" + n);
    row.Image->setProperty("componentClass", "TImage");
    row.Image->setFixedSize(kRowPicture, kRowPicture);
    row.Image->setScaledContents(true);
    frameLayout->addWidget(row.Image);
    row.Vis = new QCheckBox(page);
    row.Vis->setObjectName("Vis" + n);
    row.Func = new QComboBox(page);
    row.Func->setObjectName("Func" + n);
    row.Func->setMinimumWidth(170);
    row.Mac = new QLineEdit(page);
    row.Mac->setObjectName("Mac" + n);
    row.UpDown = new QWidget(page);
    row.UpDown->setObjectName("UpDown" + n);
    auto* arrows = new QVBoxLayout(row.UpDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // The up arrow passes -1, moving the entry toward the start of ButtonList; the down arrow
    // passes 1.
    for (int direction : {-1, 1}) {
      auto* arrow = new QToolButton(row.UpDown);
      arrow->setArrowType(direction < 0 ? Qt::UpArrow : Qt::DownArrow);
      arrow->setFixedSize(16, 11);
      arrows->addWidget(arrow);
      connect(arrow, &QToolButton::clicked, this, [this, r, direction] { UpDownClick(r + 1, direction); });
    }
    rows->addWidget(frame, r + 1, 0);
    rows->addWidget(row.Vis, r + 1, 1);
    rows->addWidget(row.Func, r + 1, 2);
    rows->addWidget(NewLabel(page, ("OrLabel" + n).toLatin1().constData(), ""), r + 1, 3);
    rows->addWidget(row.Mac, r + 1, 4);
    rows->addWidget(row.UpDown, r + 1, 5);
    // Releasing the mouse on the picture chooses a new bitmap; double-clicking the macro edit
    // chooses a macro file.
    row.Image->installEventFilter(new ClickHook(this, QEvent::MouseButtonRelease, [this, r] { ImageClick(r + 1); }));
    row.Mac->installEventFilter(new ClickHook(this, QEvent::MouseButtonDblClick, [this, r] { MacDblClick(r + 1); }));
    for (QWidget* control : {static_cast<QWidget*>(row.Image), static_cast<QWidget*>(row.Vis),
                             static_cast<QWidget*>(row.Func), static_cast<QWidget*>(row.Mac)}) {
      control->setContextMenuPolicy(Qt::CustomContextMenu);
      // A right click on any control of the row goes to RowPopup, which decides whether the Delete
      // menu opens.
      connect(control, &QWidget::customContextMenuRequested, this,
              [this, r, control](const QPoint& at) { RowPopup(r + 1, control->mapToGlobal(at)); });
    }
  }
  left->addLayout(rows);
  auto* buttons = new QHBoxLayout;
  AddButton = Named(new QPushButton("Add", page), "AddButton");
  DefaultsButton = Named(new QPushButton("Defaults", page), "DefaultsButton");
  DefaultsButton->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right click on Defaults sets PopupRow to 0, which DeleteClick rejects, so an earlier row's
  // Delete cannot act afterwards.
  connect(DefaultsButton, &QWidget::customContextMenuRequested, this, [this] { PopupRow = 0; });
  buttons->addWidget(AddButton);
  buttons->addWidget(DefaultsButton);
  buttons->addStretch(1);
  left->addLayout(buttons);
  left->addStretch(1);
  outer->addLayout(left, 1);
  ButtonScrollBar = Named(new QScrollBar(Qt::Vertical, page), "ButtonScrollBar");
  // One page of the bar is the visible rows and one step is one row.
  ButtonScrollBar->setPageStep(kButtonRows);
  ButtonScrollBar->setSingleStep(1);
  outer->addWidget(ButtonScrollBar);
  connect(ButtonScrollBar, &QScrollBar::valueChanged, this, [this] { ButtonScrollBarChange(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(DefaultsButton, &QPushButton::clicked, this, [this] { DefaultsButtonClick(); });
  return page;
}

void TConfigureForm::SetUpIconBar() {
  QStringList names;
  if (System())
    for (TFunction* command : System()->CommandList) names << ToQt(DisplayName(*command));
  // Every row's combo gets the same collation-sorted list of display names.
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return CollateCompare(FromQt(a), FromQt(b)) < 0; });
  for (ButtonListType& row : ButtonRows) {
    row.Func->clear();
    row.Func->addItems(names);
  }
  LoadButtonList();
  // With 20 buttons and 8 rows the bar runs from 0 to 12. Fewer buttons than rows give a negative
  // maximum, which SetScrollMaximum clamps to 0.
  SetScrollMaximum(ButtonCount - kButtonRows);
  {
    // Blocked so that setting the value does not run ButtonScrollBarChange, which would store the
    // rows into entries before they are shown.
    const QSignalBlocker quiet(ButtonScrollBar);
    ButtonScrollBar->setValue(0);
  }
  ShowButtonRows(0);
}

void TConfigureForm::SetScrollMaximum(int maximum) {
  // Kept unclamped so that additions and deletions count from the real value. For example, 5
  // buttons and 8 rows give -3 and a range of 0..0, and four Adds bring it to 1, a range of 0..1.
  scrollMaximum_ = maximum;
  const QSignalBlocker quiet(ButtonScrollBar);
  ButtonScrollBar->setRange(0, std::max(0, maximum));
}

void TConfigureForm::InsertEntry(std::unique_ptr<ButtonConfigType> entry) {
  // The entry goes before the first one whose SortOrder is equal or greater. This keeps ButtonList
  // ascending and puts a new entry ahead of its equals.
  auto at = std::find_if(ButtonList.begin(), ButtonList.end(),
                         [&entry](const auto& e) { return e->SortOrder >= entry->SortOrder; });
  ButtonList.insert(at, std::move(entry));
}

void TConfigureForm::ForgetEntry(ButtonConfigType* entry) {
  // Rows are unbound before the erase destroys the entry, so no row keeps a pointer to it.
  for (ButtonListType& row : ButtonRows)
    if (row.Entry == entry) row.Entry = nullptr;
  std::erase_if(ButtonList, [entry](const auto& e) { return e.get() == entry; });
}

void TConfigureForm::LoadButtonList() {
  // Rows are unbound before the entries they point at are destroyed.
  for (ButtonListType& row : ButtonRows) row.Entry = nullptr;
  ButtonList.clear();
  ButtonCount = 0;
  for (VesButton* button : MainPageButtons()) {
    ++ButtonCount;
    auto entry = std::make_unique<ButtonConfigType>();
    TFunction* command = System() ? System()->FindCommand(button->Command) : nullptr;
    // A command the system does not find leaves the entry's command empty.
    entry->Command = command ? DisplayName(*command) : AnsiString();
    // The button's current picture is kept at row size, so a row can show it without loading a
    // file.
    entry->Glyph = button->icon().pixmap(kRowPicture, kRowPicture);
    entry->GlyphFile = button->GlyphFile;
    entry->Macro = button->Macro;
    entry->Visible = !button->Hide;
    entry->Button = button;
    entry->SortOrder = button->SortOrder;
    InsertEntry(std::move(entry));
  }
}

void TConfigureForm::SelectCommandInCombo(const AnsiString& command, QComboBox* combo) {
  const AnsiString wanted = UpperCaseText(command);
  // The text is compared in upper case, and nothing stays selected when no item matches.
  combo->setCurrentIndex(-1);
  for (int i = 0; i < combo->count(); ++i)
    if (UpperCaseText(FromQt(combo->itemText(i))) == wanted) {
      combo->setCurrentIndex(i);
      return;
    }
}

void TConfigureForm::ShowButtonRows(int first) {
  // A negative start counts as 0. Rows past the end of ButtonList are bound to no entry.
  first = std::max(0, first);
  for (int r = 0; r < kButtonRows; ++r) {
    ButtonListType& row = ButtonRows[static_cast<std::size_t>(r)];
    const std::size_t index = static_cast<std::size_t>(first + r);
    ButtonConfigType* entry = index < ButtonList.size() ? ButtonList[index].get() : nullptr;
    row.Entry = entry;
    // Rows past the last entry show nothing and store nothing.
    for (QWidget* control : {static_cast<QWidget*>(row.Image), static_cast<QWidget*>(row.Vis),
                             static_cast<QWidget*>(row.Func), static_cast<QWidget*>(row.Mac), row.UpDown})
      control->setEnabled(entry != nullptr);
    if (!entry) {
      row.GlyphFile.clear();
      row.Image->clear();
      row.Func->setCurrentIndex(-1);
      row.Mac->clear();
      row.Vis->setChecked(false);
      continue;
    }
    row.GlyphFile = entry->GlyphFile;
    QPixmap picture = entry->Glyph;
    // Falls back to the glyph file only when the entry carries no picture.
    if (picture.isNull() && !row.GlyphFile.empty()) picture.load(ToQt(row.GlyphFile));
    if (picture.isNull())
      row.Image->clear();
    else
      row.Image->setPixmap(picture);
    row.Mac->setText(ToQt(entry->Macro));
    row.SortOrder = entry->SortOrder;
    row.Vis->setChecked(entry->Visible);
    SelectCommandInCombo(entry->Command, row.Func);
  }
}

// Copies every bound row back into its entry. It must run before the rows are rebound, or edits
// made in them are lost.
void TConfigureForm::StoreButtonRows() {
  for (ButtonListType& row : ButtonRows) {
    ButtonConfigType* entry = row.Entry;
    if (!entry) continue;
    entry->GlyphFile = row.GlyphFile;
    entry->Command = FromQt(row.Func->currentText());
    entry->Macro = FileNameFromQt(row.Mac->text());
    entry->SortOrder = row.SortOrder;
    entry->Visible = row.Vis->isChecked();
  }
}

bool TConfigureForm::IsUserButton(const VesButton* button) {
  // A null button counts as a user button, so entries made by Add, or whose button was removed,
  // can be deleted and get a new button on apply.
  return !button || (button->Name.find(kUserButtonPrefix) != AnsiString::npos && button->Tag == 0);
}

void TConfigureForm::RemoveUserButton(VesButton* button) {
  if (!button || !IsUserButton(button)) return;
  // The button's stored settings value is removed with it.
  if (ProgramSettings) ProgramSettings->DeleteValue("Button_" + button->Name);
  IconListType* page = System() ? System()->GetIconList(fMainIcon) : nullptr;
  if (!page) return;
  AbstractIcon* found = nullptr;
  for (AbstractIcon* icon : page->Icons())
    if (auto* own = dynamic_cast<IconImp*>(icon); own && own->Button == button) found = icon;
  if (!found) return;
  std::vector<AbstractIcon*> rest;
  for (AbstractIcon* icon : page->Icons())
    if (icon != found) rest.push_back(icon);
  // The page is emptied and refilled with every other icon in their old order, which drops the
  // found one.
  page->Clear(false);
  for (AbstractIcon* icon : rest) page->Add(icon);
  delete found;
  // The list's entries no longer have the button; applying makes it anew.
  for (const auto& entry : ButtonList)
    if (entry->Button == button) entry->Button = nullptr;
  delete button;
  // Keeps the scroll range in step with the number of buttons.
  SetScrollMaximum(scrollMaximum_ - 1);
}

void TConfigureForm::ApplyButtonList() {
  if (!Form1 || !System()) return;
  // Every user button goes first, and the entries lose their pointer to it. The loop below then
  // makes new buttons, named from the smallest free number, in list order.
  for (VesButton* button : MainPageButtons()) RemoveUserButton(button);
  // Rows are stored after the removal, which changes only Button pointers, so no edit in the
  // visible rows is lost.
  StoreButtonRows();
  QToolButton* model = Form1->ToolButton("RectButton");
  for (const auto& entry : ButtonList) {
    VesButton* button = entry->Button;
    if (!button) {
      const AnsiString name = FreeUserButtonName();
      // The second argument is "U" followed by what comes after the prefix, so TestButton3 gives
      // U3.
      button = new VesButton(Form1->IconPane, name, "U" + name.substr(std::char_traits<char>::length(kUserButtonPrefix)));
      button->List.Include(fMainIcon);
      if (model) button->setFixedSize(model->width(), model->height());
      button->hide();  // the next page layout places it
      Form1->AddToolButton(button);
      if (IconListType* page = System()->GetIconList(fMainIcon)) page->Add(new IconImp(button));
      entry->Button = button;
    }
    // A macro takes precedence: the button's command is cleared and its hint shows the macro.
    if (!entry->Macro.empty()) {
      button->Macro = entry->Macro;
      button->Command.clear();
      button->setToolTip(ToQt(entry->Macro));
    } else {
      button->Macro.clear();
      if (!entry->Command.empty() && SameUpperCaseText(button->Command, entry->Command)) {
        // Commands are found without regard to case: a button that already runs the
        // command keeps its own spelling and hint.
      } else if (!entry->Command.empty()) {
        bool matched = false;
        // The display name is matched against the language names. A match stores the internal
        // name, and with several matches the last one wins.
        for (TFunction* command : System()->CommandList)
          if (command->NameLang == entry->Command) {
            button->Command = command->Name;
            button->setToolTip(ToQt(command->NameLang));
            matched = true;
          }
        // A name that no command carries as its language name is stored as it stands.
        if (!matched) {
          button->Command = entry->Command;
          button->setToolTip(ToQt(entry->Command));
        }
      } else if (button->Name.find(kUserButtonPrefix) != AnsiString::npos) {
        // A user button with neither a macro nor a command gets the command "X".
        button->Command = "X";
      }
      // A built-in button whose command the list does not offer (Help, the snap
      // buttons) keeps its own: it acts by its name, not through a command.
    }
    // An empty glyph file leaves the button's picture as it was.
    if (!entry->GlyphFile.empty()) button->SetGlyphFile(entry->GlyphFile);
    button->Hide = !entry->Visible;
    button->SortOrder = entry->SortOrder;
  }
}

// === Row actions ==================================================================================

void TConfigureForm::ImageClick(int row) {
  if (row < 1 || row > kButtonRows || !ChooseOpenFile) return;
  ButtonListType& r = ButtonRows[static_cast<std::size_t>(row - 1)];
  if (!r.Entry) return;
  // Only rows bound to an entry take a picture. A file that cannot be loaded is reported and
  // leaves the row as it was.
  const AnsiString path = ChooseOpenFile("Bitmaps (*.bmp)|*.bmp", "bmp");
  if (path.empty()) return;
  QPixmap picture;
  if (!picture.load(ToQt(path))) {
    ReportPictureError(path);
    return;
  }
  r.Image->setPixmap(picture);
  // Stays in the row until StoreButtonRows copies it to the entry.
  r.GlyphFile = path;
}

void TConfigureForm::MacDblClick(int row) {
  if (row < 1 || row > kButtonRows || !ChooseOpenFile) return;
  ButtonListType& r = ButtonRows[static_cast<std::size_t>(row - 1)];
  if (!r.Entry) return;
  const AnsiString path = ChooseOpenFile("Macro File|*.mac|All Files|*.*", "mac");
  // A cancelled choice leaves the macro edit unchanged.
  if (!path.empty()) r.Mac->setText(ToQt(path));
}

void TConfigureForm::ButtonScrollBarChange() {
  // The rows' edits reach their entries before the rows move on to other entries.
  StoreButtonRows();
  ShowButtonRows(ButtonScrollBar->value());
}

void TConfigureForm::AddButtonClick() {
  auto entry = std::make_unique<ButtonConfigType>();
  entry->Command = "0";
  entry->Visible = true;
  // One below the first entry's order, so the new entry lands at the top; if the first entry has
  // 3, the new one gets 2.
  entry->SortOrder = ButtonList.empty() ? 0 : ButtonList.front()->SortOrder - 1;
  InsertEntry(std::move(entry));
  SetScrollMaximum(scrollMaximum_ + 1);
  // The rows still point at their own entries after the insert, since only the owning pointers
  // move in ButtonList, so storing now keeps their edits.
  StoreButtonRows();
  ShowButtonRows(ButtonScrollBar->value());
}

void TConfigureForm::UpDownClick(int row, int direction) {
  if (row < 1 || row > kButtonRows) return;
  ButtonConfigType* entry = ButtonRows[static_cast<std::size_t>(row - 1)].Entry;
  if (!entry) return;
  // What was typed into the rows is kept before the entries move.
  StoreButtonRows();
  const auto at = std::find_if(ButtonList.begin(), ButtonList.end(),
                               [entry](const auto& e) { return e.get() == entry; });
  const long index = at - ButtonList.begin();
  // With the entry at index 0 and direction -1, other is -1 and the move is ignored.
  const long other = index + direction;
  if (other < 0 || other >= static_cast<long>(ButtonList.size())) return;
  std::unique_ptr<ButtonConfigType> moved = std::move(ButtonList[static_cast<std::size_t>(index)]);
  std::unique_ptr<ButtonConfigType> neighbour = std::move(ButtonList[static_cast<std::size_t>(other)]);
  // Both entries were moved out, leaving two empty slots, which this removes.
  std::erase_if(ButtonList, [](const auto& e) { return !e; });
  std::swap(moved->SortOrder, neighbour->SortOrder);
  // Re-inserted so that the moved entry lands on the neighbour's side even when the
  // two sort orders are equal (an entry goes before equal ones).
  if (direction < 0) {
    InsertEntry(std::move(neighbour));
    InsertEntry(std::move(moved));
  } else {
    // Say A and B are both at 5 and A moves down: A is inserted first, then B goes before it,
    // giving B, A. With orders 1 and 2, the swap alone already puts B at 1 ahead of A at 2.
    InsertEntry(std::move(moved));
    InsertEntry(std::move(neighbour));
  }
  ShowButtonRows(ButtonScrollBar->value());
}

bool TConfigureForm::RowPopup(int row, const QPoint& globalPosition) {
  // Stored even when no menu appears, so DeleteClick acts on the row that was right-clicked last.
  PopupRow = row;
  if (row < 1 || row > kButtonRows) return false;
  const ButtonConfigType* entry = ButtonRows[static_cast<std::size_t>(row - 1)].Entry;
  // The Delete menu appears only for user buttons and entries without a button; built-in buttons
  // cannot be deleted.
  if (!entry || !IsUserButton(entry->Button)) return false;
  IconMenu->popup(globalPosition);
  return true;
}

void TConfigureForm::DeleteClick() {
  if (PopupRow < 1 || PopupRow > kButtonRows) return;
  ButtonConfigType* entry = ButtonRows[static_cast<std::size_t>(PopupRow - 1)].Entry;
  if (!entry) return;
  // Only the entry goes here; the main window's button is removed when the list is applied.
  ForgetEntry(entry);
  SetScrollMaximum(scrollMaximum_ - 1);
  StoreButtonRows();
  ShowButtonRows(ButtonScrollBar->value());
}

void TConfigureForm::DefaultsButtonClick() {
  if (!DialogService || !DialogService->AskYesNo("Reset icons to default values?")) return;
  std::vector<ButtonConfigType*> userEntries;
  for (const auto& entry : ButtonList)
    if (IsUserButton(entry->Button)) userEntries.push_back(entry.get());
  for (ButtonConfigType* entry : userEntries) {
    ForgetEntry(entry);
    SetScrollMaximum(scrollMaximum_ - 1);
  }
  for (VesButton* button : MainPageButtons()) RemoveUserButton(button);
  for (VesButton* button : MainPageButtons()) {
    const AnsiString& name = button->Name;
    // The command is the name without its last six characters, so a button named "ZoomButton" gets
    // "Zoom"; names of six characters or fewer get no command.
    button->Command = name.size() > 6 ? name.substr(0, name.size() - 6) : AnsiString();
    button->SetGlyphFile("");
    button->Macro.clear();
    button->Hide = button->DefaultHide;
    button->SortOrder = button->getSortOrder();
  }
  if (System()) System()->CustomButtonLayout = false;
  // The list is rebuilt from the reset buttons, and the view returns to the first row without
  // storing the old rows.
  LoadButtonList();
  SetScrollMaximum(ButtonCount - kButtonRows);
  {
    const QSignalBlocker quiet(ButtonScrollBar);
    ButtonScrollBar->setValue(0);
  }
  ShowButtonRows(0);
}
