#include "ui/main_window.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "core/system_abstract.h"
#include "core/win_tab.h"
#include "macro/macro_thread.h"
#include "model/drawing.h"
#include "model/memory_give_back.h"
#include "ui/components.h"
#include "ui/draw_area.h"
#include "ui/main_menu_design.h"
#include "ui/qt_text.h"
#include "ui/tool_button_design.h"
#include "ui/ves_button_widget.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int kPromptPaneTopHeight = 65;
constexpr int kPromptPaneBottomHeight = 68;
constexpr int kPromptPaneMinHeight = 20;
constexpr int kIconPaneWidth = 465;
constexpr int kIconPaneMinWidth = 26;

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// A prompt pane asks for its designed height, which its dock then takes.
class PromptPane : public QPlainTextEdit {
 public:
  PromptPane(QWidget* parent, int height) : QPlainTextEdit(parent), height_(height) {}
  QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), height_}; }

 private:
  int height_;
};

// The handle of a dock pane: its title, by which it is dragged off the window and
// back (a double click docks a floating pane again). Drawn by Qt, so that a
// floating pane is let go over the window the same way on every window system.
QLabel* NewDockTitle(const QString& title, bool vertical) {
  auto* label = new QLabel(vertical ? QString() : title);
  label->setAutoFillBackground(true);
  label->setPalette(QPalette(QColor(10, 36, 106)));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(palette);
  label->setContentsMargins(4, 1, 4, 1);
  if (vertical) label->setFixedWidth(8);
  label->setToolTip(title);
  return label;
}

QPlainTextEdit* NewPromptPane(QWidget* parent, const char* name, int height) {
  auto* pane = new PromptPane(parent, height);
  pane->setObjectName(name);
  pane->setReadOnly(true);
  pane->setFrameShape(QFrame::NoFrame);
  pane->setLineWrapMode(QPlainTextEdit::NoWrap);
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setFocusPolicy(Qt::NoFocus);
  QPalette palette = pane->palette();
  palette.setColor(QPalette::Base, QColor(0, 0, 128));
  palette.setColor(QPalette::Text, Qt::white);
  pane->setPalette(palette);
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  pane->setFont(font);
  return pane;
}

AnsiString DefaultCaption(const char* name) { return AnsiString("&") + name; }

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), TBaseForm(this, "Form1") {
  Form1 = this;
  setWindowTitle("Vestrel");
  setFocusPolicy(Qt::StrongFocus);
  // The side panes stand beside one another, the prompt panes span the width.
  setDockOptions(QMainWindow::AnimatedDocks);
  setCorner(Qt::TopLeftCorner, Qt::TopDockWidgetArea);
  setCorner(Qt::TopRightCorner, Qt::TopDockWidgetArea);
  setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

  // The status bar heads the window above every pane, docked or not.
  BuildStatusPanel();
  statusRow_ = new QToolBar(this);
  statusRow_->setObjectName("StatusRow");
  statusRow_->setMovable(false);
  statusRow_->setFloatable(false);
  statusRow_->setContextMenuPolicy(Qt::PreventContextMenu);
  statusRow_->toggleViewAction()->setVisible(false);
  statusRow_->layout()->setContentsMargins(0, 0, 0, 0);
  statusRow_->addWidget(StatusPanel);
  addToolBar(Qt::TopToolBarArea, statusRow_);

  DrawFrame = new DrawArea(this);
  DrawFrame->setObjectName("DrawFrame");
  DrawFrame->setFocusPolicy(Qt::NoFocus);
  setCentralWidget(DrawFrame);

  BuildPromptPanes();
  BuildIconPane();
  BuildInspector();
  iconDock_ = NewDock("IconPaneDock", "Tools", IconPane, Qt::LeftDockWidgetArea);
  inspectorDock_ = NewDock("IDPanelDock", "Inspector", IDPanelAndClose, Qt::RightDockWidgetArea);
  promptTopDock_ = NewDock("PromptPaneTopDock", "Prompt", PromptPaneTop, Qt::TopDockWidgetArea);
  promptBottomDock_ =
      NewDock("PromptPaneBottomDock", "Prompt", PromptPaneBottom, Qt::BottomDockWidgetArea);
  // The pane starts at the top; the core moves it from the settings at start-up.
  PromptPaneBottom->hide();

  BuildMenus();
  BuildPopupMenus();

  Idle = new QTimer(this);
  Idle->setObjectName("Idle");
  Idle->setInterval(1);
  connect(Idle, &QTimer::timeout, this, [this] { IdleTimer(); });

  DrawFrame->OnMouseMove = [this](QPoint p) { DrawFrameMouseMove(p); };
  DrawFrame->OnMouseDown = [this](Qt::MouseButton b, QPoint p) { DrawFrameMouseDown(b, p); };
  DrawFrame->OnClick = [this] { DrawFrameClick(); };
  DrawFrame->OnWheel = [this](int delta) { FormMouseWheel(delta); };
  DrawFrame->OnPaint = [this] { DrawFramePaint(); };
  BuildTablet();

  resize(1024, 768);
  FinishDesign();
  FitSidePanes();
  // The main window is the one form that never stops pointer input.
  ReleaseMouseGuard();
  if (SystemObject) SystemObject->InitSystem();
  CommandBeforeRun = nullptr;
  Idle->start();
  MemoryGiveBack::SetWakeUp(&TForm1::WakeForGiveBack);
  MacroInterface.RequestPosted.store(&TForm1::WakeForMacroRequest, std::memory_order_release);
  // Whatever an event handled on this thread left for the tick (a command that
  // ended, a selection made for a macro) is seen before the loop waits again.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { WakeForPendingWork(); });
}

TForm1::~TForm1() {
  // A worker still waiting for this window is released and joined; the copy of
  // the drawing its last command left goes with the window.
  if (Form1 == this) MacroInterface.RequestPosted.store(nullptr, std::memory_order_release);
  StopMacroThread();
  MacroInterface.DrawingSnapshot.reset();
  if (Form1 == this) {
    MemoryGiveBack::SetWakeUp(nullptr);
    Form1 = nullptr;
  }
}

void TForm1::BuildPromptPanes() {
  PromptPaneTop = NewPromptPane(this, "PromptPaneTop", kPromptPaneTopHeight);
  PromptPaneBottom = NewPromptPane(this, "PromptPaneBottom", kPromptPaneBottomHeight);
  PromptPaneTop->setMinimumHeight(kPromptPaneMinHeight);
  PromptPaneBottom->setMinimumHeight(kPromptPaneMinHeight);
  for (QPlainTextEdit* pane : {PromptPaneTop, PromptPaneBottom}) {
    pane->installEventFilter(this);
    pane->viewport()->installEventFilter(this);
  }
}

void TForm1::BuildIconPane() {
  IconPane = new Panel(this);
  IconPane->setObjectName("IconPane");
  IconPane->setMinimumWidth(kIconPaneMinWidth);
  IconPane->SetPanelWidth(kIconPaneWidth);
  IconPane->setAutoFillBackground(true);
  IconPane->setPalette(QPalette(QColor(212, 208, 200)));
  IconPane->installEventFilter(this);

  for (const char* group : IconPaneGroupLabels()) {
    QLabel* label = NewLabel(IconPane, group, group);
    label->hide();  // the page layout places the labels it uses
  }
  for (const ToolButtonDesign& design : ToolButtonDesigns()) {
    auto* button = new VesButton(IconPane, design.Name, GlyphLabel(design.Name));
    button->Command = design.Command;
    button->AccelKey = design.AccelKey;
    button->List = IconListSet::FromBits(design.Pages);
    button->DefaultSortOrder = design.SortOrder;
    button->SortOrder = design.SortOrder;
    button->DefaultHide = design.DefaultHide;
    button->Hide = design.DefaultHide;
    // A button that runs a command takes its hint from the command at start-up.
    if (design.Action != ButtonAction::Runs) button->setToolTip(ToQt(DesignedButtonHint(design)));
    button->hide();  // shown by the icon page that holds it
    buttons_[design.Name] = button;
    switch (design.Action) {
      case ButtonAction::Runs:
        connect(button, &QToolButton::clicked, this, [this, button] { StartButton(button); });
        break;
      case ButtonAction::Key: {
        const char key = design.AccelKey;
        connect(button, &QToolButton::clicked, this, [this, key] { AccelClick(key); });
        break;
      }
      case ButtonAction::Handler:
        connect(button, &QToolButton::clicked, this, [this, &design] { ButtonHandler(design); });
        break;
      case ButtonAction::Nothing:
        break;
    }
  }
}

void TForm1::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("COMMANDS");
  std::vector<QMenu*> open;  // the menu of each depth being filled
  for (const MenuItemDesign& item : MainMenuDesign()) {
    const AnsiString name = item.Name;
    const QString caption = ToQt(item.Caption ? AnsiString(item.Caption) : DefaultCaption(item.Name));
    open.resize(item.Depth);
    QWidget* owner = item.Depth == 0 ? static_cast<QWidget*>(bar) : open.back();
    if (item.Kind == MenuKind::Menu) {
      auto* menu = new QMenu(caption, owner);
      menu->setObjectName(item.Name);
      menu->menuAction()->setObjectName(QString(item.Name) + "Item");
      if (item.Depth == 0)
        bar->addMenu(menu);
      else
        open.back()->addMenu(menu);
      open.push_back(menu);
      if (name == "HotKeys1") menu->menuAction()->setVisible(false);
      // The titles of File and Points start what their names name (nothing today).
      if (name == "pFile" || name == "Point")
        connect(menu, &QMenu::aboutToShow, this, [this, name] { StartFunction(name); });
      continue;
    }
    // A separator's "-" is its design, not a text to show.
    auto* action = new QAction(item.Kind == MenuKind::Separator ? QString() : caption, open.back());
    action->setObjectName(item.Name);
    if (item.Kind == MenuKind::Separator) action->setSeparator(true);
    if (item.ShortCut) action->setShortcut(QKeySequence(item.ShortCut));
    action->setProperty("tag", item.AlwaysEnabled ? 1 : 0);
    action->setCheckable(item.Checkable);
    open.back()->addAction(action);
    // The hidden HotKeys menu still carries its short-cuts through the window.
    if (open.front()->objectName() == "HotKeys1") addAction(action);
    if (item.Kind == MenuKind::Separator) continue;
    const bool runs = item.Kind == MenuKind::Runs;
    connect(action, &QAction::triggered, this, [this, action, name, runs](bool checked) {
      // A check mark changes only when the command says so.
      if (action->isCheckable()) action->setChecked(!checked);
      if (runs)
        StartFunction(name);
      else
        MenuItemHandler(name);
    });
  }
}

void TForm1::BuildPopupMenus() {
  auto newMenu = [this](const char* name) {
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    return menu;
  };
  auto addItem = [this](QMenu* menu, const char* name, const char* caption) {
    auto* action = new QAction(caption, menu);
    action->setObjectName(name);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this, name] { MenuItemHandler(name); });
    return action;
  };

  PolyMenu = newMenu("PolyMenu");
  for (const PolyMenuItemDesign& item : PolyMenuDesign()) {
    if (!item.Option) {
      PolyMenu->addSeparator()->setObjectName(item.Name);
      continue;
    }
    addItem(PolyMenu, item.Name, item.Caption);
  }
  CommandMenu = newMenu("CommandMenu");
  addItem(CommandMenu, "CommandHelp", "Help");
  addItem(CommandMenu, "Continue1", "Continue");
  addItem(CommandMenu, "CommandMenuCancel", "Cancel");
  SelectMenu = newMenu("SelectMenu");
  addItem(SelectMenu, "SelectingMenuHelp", "Help");
  addItem(SelectMenu, "SelectingMenuCancel", "Cancel Command");
  addItem(SelectMenu, "SelectingMenuContinue", "Continue Selecting");
  addItem(SelectMenu, "SelectingMenuDone", "Done Selecting");
  SelectSegmentMenu = newMenu("SelectSegmentMenu");
  addItem(SelectSegmentMenu, "SelectSegmentMenuHelp", "Help");
  addItem(SelectSegmentMenu, "SelectSegmentMenuContinue", "Continue Selecting");
  addItem(SelectSegmentMenu, "SelectSegmentMenuCancel", "Cancel Command");
  addItem(SelectSegmentMenu, "SelectSegmentMenuDone", "First Point Selected");
  GeneralMenu = newMenu("GeneralMenu");
  addItem(GeneralMenu, "GeneralMenuHelp", "Help");
}

QAction* TForm1::MenuItem(const AnsiString& name) const {
  return findChild<QAction*>(QString::fromStdString(name));
}

QToolButton* TForm1::ToolButton(const AnsiString& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

void TForm1::AddToolButton(QToolButton* button) {
  buttons_[FromQt(button->objectName())] = button;
  connect(button, &QToolButton::clicked, this, [this, button] { StartButton(button); });
}

void TForm1::SetIconPaneWidth(int width) {
  IconPane->SetPanelWidth(width);
  FitDock(iconDock_, width);
}

QDockWidget* TForm1::NewDock(const char* name, const char* title, QWidget* pane,
                             Qt::DockWidgetArea area) {
  auto* dock = new QDockWidget(title, this);
  dock->setObjectName(name);
  // The program shows and hides the panes; the user moves them.
  dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  const bool side = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
  dock->setAllowedAreas(side ? Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea
                             : Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
  // A prompt pane is a few lines high: its handle stands at its side.
  if (!side) dock->setFeatures(dock->features() | QDockWidget::DockWidgetVerticalTitleBar);
  dock->setTitleBarWidget(NewDockTitle(title, !side));
  dock->setWidget(pane);
  addDockWidget(area, dock);
  dock->installEventFilter(this);
  // A floating dock gets a filter of its own for its frame, which takes the
  // mouse's release: the window's filter goes before it again once it is made.
  connect(dock, &QDockWidget::topLevelChanged, this, [this, dock] {
    QTimer::singleShot(0, dock, [this, dock] {
      dock->removeEventFilter(this);
      dock->installEventFilter(this);
    });
  });
  pane->installEventFilter(this);
  return dock;
}

void TForm1::FitDock(QDockWidget* dock, int paneWidth) {
  if (!dock || dock->isFloating()) return;
  // A docked pane fills its dock's width.
  resizeDocks({dock}, {paneWidth}, Qt::Horizontal);
}

void TForm1::FitSidePanes() {
  // The side panes take their designed or saved widths.
  FitDock(iconDock_, IconPane->PanelWidth());
  FitDock(inspectorDock_, IDPanelAndClose->PanelWidth());
}

QDockWidget* TForm1::DockOf(QWidget* pane) const {
  for (QDockWidget* dock : {iconDock_, inspectorDock_, promptTopDock_, promptBottomDock_})
    if (dock && dock->widget() == pane) return dock;
  return nullptr;
}

void TForm1::FormDockDrop(QDockWidget* dock, QPoint point) {
  if (dock != iconDock_ && dock != inspectorDock_) return;
  const Qt::DockWidgetArea area =
      point.x() < width() / 2 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
  const int paneWidth = dock->widget()->width();
  dock->setFloating(false);
  addDockWidget(area, dock);
  // A pane the program hides stays hidden wherever it is docked.
  dock->setVisible(!dock->widget()->isHidden());
  FitDock(dock, paneWidth);
}

Qt::DockWidgetArea TForm1::PaneArea(QWidget* pane) const {
  QDockWidget* dock = DockOf(pane);
  if (!dock || dock->isFloating()) return Qt::NoDockWidgetArea;
  return dockWidgetArea(dock);
}

QMenu* TForm1::createPopupMenu() {
  // The panes are shown and hidden by the program's own commands; a right click
  // is the core's Esc, never a menu of panes.
  return nullptr;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(event->key())) return;
  const char key = KeyPressChar(*event);
  if (key) {
    FormKeyPress(key);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // A pane shown or hidden by the program takes its dock with it.
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
    if (auto* pane = qobject_cast<QWidget*>(watched); pane && pane->parentWidget())
      if (QDockWidget* dock = DockOf(pane); dock && !pane->isWindow())
        dock->setVisible(event->type() == QEvent::ShowToParent);
  }
  // A floating side pane let go over the window docks by the drop rule.
  if (auto* dock = qobject_cast<QDockWidget*>(watched);
      dock && dock->isFloating() &&
      (event->type() == QEvent::MouseButtonRelease ||
       event->type() == QEvent::NonClientAreaMouseButtonRelease)) {
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (frameGeometry().contains(global)) {
      const QPoint point = mapFromGlobal(global);
      QTimer::singleShot(0, this, [this, dock = QPointer<QDockWidget>(dock), point] {
        if (dock && dock->isFloating()) FormDockDrop(dock, point);
      });
    }
  }
  const bool promptPane = watched == PromptPaneTop || watched == PromptPaneBottom ||
                          watched == PromptPaneTop->viewport() ||
                          watched == PromptPaneBottom->viewport();
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (promptPane) {
      if (!FormKeyDown(key->key())) {
        if (const char c = KeyPressChar(*key)) FormKeyPress(c);
      }
      return true;
    }
    if (qobject_cast<QComboBox*>(watched)) {
      // The box never sees a typed key: it goes to the command line, and the
      // focus back to the window.
      if (const char c = KeyPressChar(*key)) {
        FormKeyPress(c);
        setFocus();
        return true;
      }
    }
  }
  if (promptPane && event->type() == QEvent::MouseButtonDblClick) {
    PromptAtTopClick();
    return true;
  }
  if (watched == IconPane && event->type() == QEvent::Resize && SystemObject &&
      SystemObject->IconPagesBuilt)
    SystemObject->LayoutIconPage();
  if (watched == IconPane && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    DrawFrameMouseDown(mouse->button(), mouse->position().toPoint());
  }
  return QMainWindow::eventFilter(watched, event);
}

char KeyPressChar(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return '\r';
    case Qt::Key_Backspace:
      return '\b';
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Tab:
      return '\t';
    default:
      break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return 0;
  const AnsiString ansi = FromQt(text.left(1));
  return ansi.empty() ? 0 : ansi[0];
}

AnsiString PlainMenuCaption(const AnsiString& caption) {
  AnsiString plain;
  for (char c : caption)
    if (c != '&') plain += c;
  const auto paren = plain.find('(');
  if (paren != AnsiString::npos) plain.resize(paren);
  return plain;
}
