#pragma once
// TForm1: the main window. It holds the drawing area, the two prompt panes, the
// icon pane, the status bar, the inspector panel, the command menu and the
// pop-up menus, and the idle timer. It owns no drafting logic: menu items and
// tool buttons start commands through the system object, and pointer, key and
// wheel input goes to the core's input operations.
//
// Layout, from the top: the status bar; the prompt pane (shown above or below,
// "Command Line At Top"); between them the icon pane at the left, the drawing
// area and the inspector panel at the right. The icon pane, the inspector and the
// prompt panes are dock panes: the user drags them off the window and back, and a
// side pane let go over the window docks on the side of the half it was let go in.
// The program shows and hides a pane by the pane itself; its dock follows.
#include <QMainWindow>
#include <QStyle>
#include <QPointer>
#include <QToolButton>
#include <map>
#include <memory>

#include "core/t_function.h"
#include "platform/ansi_string.h"
#include "ui/base_form.h"
#include "ui/owner_draw_combo.h"

class DrawArea;
class Panel;
class TWinTab;
class QtTabletLibrary;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class TFileHistory;
struct ToolButtonDesign;

class TForm1 : public QMainWindow, public TBaseForm {
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // --- Controls ---------------------------------------------------------------------
  Panel* StatusPanel = nullptr;
  Panel* ColorPanel = nullptr;
  OwnerDrawCombo* FillCombo = nullptr;
  OwnerDrawCombo* LineCombo = nullptr;
  OwnerDrawCombo* LayerCombo = nullptr;
  QComboBox* WidthCombo = nullptr;
  QComboBox* SnapCombo = nullptr;
  QComboBox* ModeCombo = nullptr;
  QComboBox* DigitCombo = nullptr;
  QComboBox* FontCombo = nullptr;
  QLabel* MouseText = nullptr;
  QLabel* YardText = nullptr;
  QLabel* CommandEdit = nullptr;
  QPlainTextEdit* PromptPaneTop = nullptr;
  QPlainTextEdit* PromptPaneBottom = nullptr;
  Panel* IconPane = nullptr;
  DrawArea* DrawFrame = nullptr;
  Panel* IDPanelAndClose = nullptr;
  QTabWidget* IDPanel = nullptr;
  QPushButton* ClosePanel = nullptr;
  QTimer* Idle = nullptr;
  // The tablet component, on the window system's tablet events: present once the
  // window system knows a tablet.
  std::unique_ptr<TWinTab> WinTab;
  // Its library; owned by WinTab.
  QtTabletLibrary* TabletLibrary = nullptr;
  QMenu* PolyMenu = nullptr;
  QMenu* CommandMenu = nullptr;
  QMenu* SelectMenu = nullptr;
  QMenu* SelectSegmentMenu = nullptr;
  QMenu* GeneralMenu = nullptr;
  // No command: its Prompts hold the general messages in English and PromptLang
  // their translations, line by line (empty without a language file).
  TFunction PromptList{"PromptList"};
  // The command that was current when a macro started a program command.
  TFunction* CommandBeforeRun = nullptr;
  // The recent files of the File menu, from the core's main-window set-up to its
  // release; null outside it.
  TFileHistory* FileHistory = nullptr;

  // The menu item of that component name, or null.
  QAction* MenuItem(const AnsiString& name) const;
  // The tool button of that component name, or null.
  QToolButton* ToolButton(const AnsiString& name) const;
  // Adds a tool button made at run time (a user button) under its name.
  void AddToolButton(QToolButton* button);
  // Gives the icon pane that width in pixels.
  void SetIconPaneWidth(int width);
  // The dock pane that holds the pane (IconPane, IDPanelAndClose, a prompt pane),
  // or null.
  QDockWidget* DockOf(QWidget* pane) const;
  // Where the pane is docked; NoDockWidgetArea while it floats.
  Qt::DockWidgetArea PaneArea(QWidget* pane) const;

  // --- Handlers -----------------------------------------------------------------------
  // A menu item's click: runs the command named by the item.
  void StartFunction(const AnsiString& itemName);
  // A tool button's click: runs its macro, or the command it names.
  void StartButton(QToolButton* button);
  // A button that stands for a key: its key as if typed.
  void AccelClick(char key);
  void FormKeyPress(char key);
  // Page Up and Page Down zoom; true when the key was taken.
  bool FormKeyDown(int qtKey);
  void DrawFrameMouseMove(QPoint device);
  void DrawFrameMouseDown(Qt::MouseButton button, QPoint device);
  void DrawFrameClick();
  void FormMouseWheel(int delta);
  void PromptAtTopClick();
  void IdleTimer();
  // A termination signal (log-out, kill, Ctrl+C): the program ends by itself, for
  // nobody is there to answer. Every open dialog, form and menu closes as if
  // cancelled; once the code that opened them has returned, the window closes
  // without the save question: unsaved changes go to a recovered copy (named on
  // standard error) unless "-DontSaveOnExit=" was given,
  // the final drawing and the settings are written as at any close, and the loop
  // ends with status 0. Before start-up has finished it ends as any close then does.
  void CloseBySignal();
  // From the first signal on; dialogs then answer as cancelled without showing.
  bool ClosingBySignal() const { return closingBySignal_; }
  // The icon pane's or the inspector's dock let go at that point of the window:
  // docked left when the point is left of half the window's width, else right.
  // Other docks are left to the window system.
  void FormDockDrop(QDockWidget* dock, QPoint point);
  // The tablet's moves and released buttons: to the digitizer-button form while it
  // is open, else to the core.
  void WinTabDigitizerMove(double x, double y);
  void WinTabDigitizerButtonUp(int button);

  // --- Drawing area and status bar ---------------------------------------------------
  // Paints the current drawing onto the drawing area's image.
  void DrawFramePaint();
  // Owner-drawn items of the colour, fill, line and layer boxes; the configuration
  // form paints its own boxes with them.
  void ColorComboDrawItem(QComboBox* combo, QPainter& canvas, int index, QStyle::State state,
                          const QRect& rect);
  void FillComboDrawItem(QComboBox* combo, QPainter& canvas, int index, QStyle::State state,
                         const QRect& rect);
  void LineComboDrawItem(QComboBox* combo, QPainter& canvas, int index, QStyle::State state,
                         const QRect& rect);
  void LayerComboDrawItem(QComboBox* combo, QPainter& canvas, int index, QStyle::State state,
                          const QRect& rect);
  // The boxes' changes: `sender` is the box whose item index counts (the status
  // bar's own when null), so that the configuration form can pass its boxes.
  void ModeComboChange(QComboBox* sender = nullptr);
  void DigitComboChange(QComboBox* sender = nullptr);
  void ColorPanelClick();
  void FillComboChange(QComboBox* sender = nullptr);
  void LineComboChange(QComboBox* sender = nullptr);
  void WidthComboChange(QComboBox* sender = nullptr);
  void LayerComboChange(QComboBox* sender = nullptr);
  void SnapComboChange(QComboBox* sender = nullptr);
  void FontComboChange(QComboBox* sender = nullptr);
  void MouseEditClick();
  void YardTextClick();
  void CommandEditChange();
  void CommandEditMouseMove();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  void BuildStatusPanel();
  void BuildPromptPanes();
  void BuildIconPane();
  void BuildInspector();
  void BuildTablet();
  void BuildMenus();
  void BuildPopupMenus();
  void ButtonHandler(const ToolButtonDesign& design);
  void MenuItemHandler(const AnsiString& name);
  // Start-up's second served tick: the command line's options and file, or the
  // start choices when there is no command line.
  void ActOnCommandLine();
  void ActOnStartChoices();
  // The replay of a run file: loading it, and one recorded command per tick;
  // false when nothing was replayed.
  void LoadReplay(const AnsiString& runFile);
  bool ReplayStep();
  // One tick of the idle timer, outside any tick of its own.
  void IdleTick();
  // Whether the next tick has work: start-up to finish, a macro request due, a
  // replay step or memory to give back while no command runs, or, while a window
  // holds everything else, memory to give back. A command that waits for the user
  // is no work for the tick.
  bool TickHasWork() const;
  // The busy rate while the tick has work, else the idle rate.
  void PaceTicks();
  // The event loop is about to wait: work that its last events made (a command
  // ended, a selection made) wakes the timer now, not at its next slow tick.
  void WakeForPendingWork();
  // A tick while nothing else may be served (a dialog or form is open): the next
  // slice of the memory of drawings that went goes back; true while more is due,
  // the timer then at its busy rate.
  bool GiveMemoryBackAside();
  // Drawings went (MemoryGiveBack's wake-up): the idle ticks start as soon as
  // the command that let them go has ended, not at the timer's next slow tick.
  static void WakeForGiveBack();
  // The macro thread posted a request (MacroInterface.RequestPosted, on the
  // worker): a tick serves it in the next pass of the event loop.
  static void WakeForMacroRequest();
  // The signal's close, tried again until nothing opened by a handler is on the
  // stack any more, so that no handler goes on under a closed window.
  void FinishSignalledClose();
  // The close of a signal itself (see CloseBySignal).
  void EndBySignal();
  // The window closed, or a signal asked it to: nothing more is started.
  bool Ending() const { return closed_ || closingBySignal_; }

  QDockWidget* NewDock(const char* name, const char* title, QWidget* pane, Qt::DockWidgetArea area);
  // Sizes a docked side pane's dock so that the pane is that wide.
  void FitDock(QDockWidget* dock, int paneWidth);
  // Both side panes to their panels' widths (designed, stored or laid out).
  void FitSidePanes();

  QToolBar* statusRow_ = nullptr;
  QDockWidget* iconDock_ = nullptr;
  QDockWidget* inspectorDock_ = nullptr;
  QDockWidget* promptTopDock_ = nullptr;
  QDockWidget* promptBottomDock_ = nullptr;
  std::map<AnsiString, QPointer<QToolButton>> buttons_;
  bool shown_ = false;
  bool closed_ = false;
  // A tick is under way (it may have opened a modal window).
  bool ticking_ = false;
  // The last replay step replayed an entry: the next one may replay another.
  bool replayGoes_ = false;
  // The timer slept under an open dialog or form; it wakes when the window that
  // blocked the main window goes.
  bool sleptUnderWindow_ = false;
  bool closingBySignal_ = false;
  // A signal stopped a macro run inside a handler; its command is finished once
  // the handler has returned.
  bool runStoppedBySignal_ = false;
  QTimer* signalRoad_ = nullptr;
  int signalWaits_ = 0;
};

// Closes every modal dialog (as Cancel would) and open menu: their loops end once
// the event that closed them has been handled.
void EndModalDialogs();

// The main window while it exists; null before and after.
extern TForm1* Form1;

// 0 at start, 2 after the first tick served once the core has started, 3 once the
// command line or the start choices have been acted on.
extern int StartupStage;

// The character a key event types, as the key-press handler takes it: Enter 13,
// Backspace 8, Esc 27, Tab 9, else the typed text's first character in
// Windows-1252; 0 when the key types nothing.
char KeyPressChar(const QKeyEvent& event);

// A menu caption without its '&' marks, cut before the first '(' (the blank
// before it stays): "Arc (&X)" gives "Arc ".
AnsiString PlainMenuCaption(const AnsiString& caption);
