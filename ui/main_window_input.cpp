// The main window's handlers: the road from menus, buttons, keys, the pointer and
// the idle timer to the core.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <utility>

#include "core/dialog_abs.h"
#include "core/mouse_guard.h"
#include "core/select_type.h"
#include "core/step_selection.h"
#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"
#include "macro/macro_hosts.h"
#include "macro/macro_thread.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/memory_give_back.h"
#include "ui/application.h"
#include "ui/dialog_imp.h"
#include "ui/draw_area.h"
#include "ui/printer_setup.h"
#include "ui/macro_handlers.h"
#include "ui/main_menu_design.h"
#include "ui/main_window.h"

#include "core/run_yaml.h"
#include "ui/qt_text.h"
#include "ui/start_form.h"
#include "ui/start_options.h"
#include "ui/tool_button_design.h"
#include "ui/ves_button_widget.h"

int StartupStage = 0;

namespace {

SystemAbstract& System() { return *SystemObject; }

void RunNamed(const AnsiString& name) {
  // A click must not repeat the symbol that the last Insert placed.
  if (UpperCaseText(name) == "INSERT") System().LastCommandName.clear();
  System().RunCommand(name, false);
}

// While a macro runs, its worker owns the drawing except while the user works for
// it (a command it ran, a selection it asked for): commands, keys and the right
// button wait till then. Enter still releases a macro that waits for a click.
bool MacroHoldsInput() { return MacroRunActive() && !MacroWaitsForUserWork(); }

// The worker computes: not even the view may change under it.
bool MacroComputes() { return MacroRunActive() && System().MacroRunning; }

// The running command's help topic; 0 with none.
int RunningHelp() {
  TFunction* command = System().CurrentCommand();
  return command ? command->Help : 0;
}

}  // namespace

void TForm1::StartFunction(const AnsiString& itemName) {
  if (SystemObject && !MacroHoldsInput()) RunNamed(itemName);
}

void TForm1::StartButton(QToolButton* button) {
  const VesButton* ves = AsVesButton(button);
  if (!SystemObject || !ves || MacroHoldsInput()) return;
  const AnsiString macro = ves->Macro;
  if (!macro.empty()) {
    System().TypedLine = "Macro";
    System().MacroFileName = macro;
    System().RunCommand("Macro", false);
    System().TypedLine = "";
    return;
  }
  RunNamed(ves->Command);
}

void TForm1::AccelClick(char key) { FormKeyPress(key); }

void TForm1::FormKeyPress(char key) {
  if (!SystemObject || !key) return;
  if (MacroHoldsInput()) {
    if (key == 13) System().EnterPressed();
    // A macro that computes for ever would otherwise hold the program for good.
    if (key == 27 && MacroComputes() && DialogService && DialogService->AskYesNo("Stop the macro?") &&
        MacroRunActive())
      RequestMacroStop();
    return;
  }
  System().OnKeyPress(key);
}

bool TForm1::FormKeyDown(int qtKey) {
  if (qtKey != Qt::Key_PageUp && qtKey != Qt::Key_PageDown) return false;
  if (SystemObject && !MacroComputes()) {
    if (qtKey == Qt::Key_PageUp)
      System().ZoomOut();
    else
      System().ZoomIn();
  }
  return true;
}

namespace {

bool ToDrawing(QPoint device, double& x, double& y) {
  const AbstractGraphics* screen = GetScreenGraphics();
  if (!screen) return false;
  screen->DeviceToWorld(device.x(), device.y(), x, y);
  return true;
}

}  // namespace

void TForm1::DrawFrameMouseMove(QPoint device) {
  // Keys typed next go to the command line, not to a status-bar box.
  if (qobject_cast<QComboBox*>(focusWidget())) setFocus();
  double x = 0;
  double y = 0;
  if (SystemObject && ToDrawing(device, x, y)) System().OnMouseMove(x, y);
}

void TForm1::DrawFrameMouseDown(Qt::MouseButton button, QPoint device) {
  if (!SystemObject || button != Qt::RightButton || MacroHoldsInput()) return;
  System().OnEscape();
  double x = 0;
  double y = 0;
  if (ToDrawing(device, x, y)) System().OnMouseMove(x, y);
}

void TForm1::DrawFrameClick() {
  // A macro waiting for a point takes the click; the core never sees it.
  if (ResumeOnDrawingClick()) return;
  if (SystemObject) System().OnMouseClick();
}

void TForm1::FormMouseWheel(int delta) {
  if (SystemObject && !MacroComputes()) System().ZoomBy(delta > 0 ? 1.1 : 1.0 / 1.1);
}

void TForm1::PromptAtTopClick() {
  if (SystemObject) System().SetPromptPaneOnTop(!MenuItem("PromptAtTop")->isChecked());
}

void TForm1::ButtonHandler(const ToolButtonDesign& design) {
  if (!SystemObject || MacroComputes()) return;
  const AnsiString name = design.Name;
  SystemAbstract& s = System();
  if (name == "ZoomAllButton") s.ZoomAll();
  else if (name == "NoSnapButton") s.SnapOff();
  else if (name == "SnapGridButton") s.SnapToGrid();
  else if (name == "SnapOrthoButton") s.SnapToOrtho();
  else if (name == "SnapEndButton") s.SnapToEndPoint();
  else if (name == "SnapCenterButton") s.SnapToMidPoint();
  else if (name == "SnapNearestButton") s.SnapToNearest();
  else if (name == "SnapIntersectButton") s.SnapToIntersection();
  else if (name == "SnapOffsetButton") s.SnapToOffset();
  else if (name == "SnapMeasureButton") s.SnapToMeasuredDistance();
  else if (name == "PanUpButton") s.PanUp();
  else if (name == "PanDownButton") s.PanDown();
  else if (name == "SnapLeftButton") s.PanLeft();
  else if (name == "SnapRightButton") s.PanRight();
  else if (name == "ZoomInButton") s.ZoomIn();
  else if (name == "ZoomOutButton") s.ZoomOut();
  else if (name == "HelpButton" && DialogService) DialogService->ShowHelp(RunningHelp());
}

void TForm1::MenuItemHandler(const AnsiString& name) {
  if (!SystemObject || MacroComputes()) return;
  if (name == "CommandMenuCancel" && MacroHoldsInput()) return;
  SystemAbstract& s = System();
  for (const PolyMenuItemDesign& item : PolyMenuDesign()) {
    if (name != item.Name || !item.Option) continue;
    if (DialogService) DialogService->PolyMenuOption(item.Option);
    if (item.Status) s.PrintStatus("%s", item.Status);
    // The choice takes effect at once: the command sees the cursor as if it moved.
    if (s.CurrentCommand()) s.RefreshCursor();
    return;
  }
  if (name == "ZoomOut") s.ZoomOut();
  else if (name == "ZoomIn") s.ZoomIn();
  else if (name == "ZoomCenter" || name == "ZoomCenter1") s.ZoomCenter(2.0);
  else if (name == "ToggleArrow") s.ToggleArrows();
  else if (name == "QuickPan") {
    if (const AbstractGraphics* screen = GetScreenGraphics()) {
      s.SetViewOriginX(screen->RawCursorX);
      s.SetViewOriginY(screen->RawCursorY);
    }
  } else if (name == "SnapOff") s.SnapOff();
  else if (name == "SnapGrid") s.SnapToGrid();
  else if (name == "SnapEndPoint") s.SnapToEndPoint();
  else if (name == "SnapNearest") s.SnapToNearest();
  else if (name == "SnapOrtho") s.SnapToOrtho();
  else if (name == "SnapMidPoint") s.SnapToMidPoint();
  else if (name == "SnapIntersection") s.SnapToIntersection();
  else if (name == "SnapOffset") s.SnapToOffset();
  else if (name == "SnapNearestDist") s.SnapToMeasuredDistance();
  else if (name == "Panup") s.PanUp();
  else if (name == "PanDown") s.PanDown();
  else if (name == "PanLeft") s.PanLeft();
  else if (name == "PanRight") s.PanRight();
  else if (name == "ShowPointName") {
    if (DrawingData* drawing = SystemAbstract::CurrentDrawing()) drawing->TogglePointNames();
  } else if (name == "PromptAtTop") PromptAtTopClick();
  else if (name == "Manuals")
    OpenWithDesktop(DocumentationFolder());
  else if (name == "ClosePanel") s.RunCommand("IdObject", false);
  else if (name == "CommandHelp") {
    if (DialogService && s.CurrentCommand()) DialogService->ShowHelp(RunningHelp());
  } else if (name == "CommandMenuCancel") {
    if (TFunction* command = s.CurrentCommand()) {
      command->State = csError;
      s.FeedInput(0);
    }
  } else if (name == "SelectingMenuHelp" || name == "SelectSegmentMenuHelp") {
    if (DialogService && s.ActiveSelection) DialogService->ShowHelp(s.ActiveSelection->Code());
  } else if ((name == "SelectingMenuCancel" || name == "SelectSegmentMenuCancel") &&
             MacroInterface.Request.load() == MacroUiRequest::WaitSelectionEnd) {
    // A selection a macro asked for ends; the command that runs the macro goes on.
    if (SelectType* tool = s.ActiveSelection) {
      step_selection::SetNoConfirm(tool);
      step_selection::Finish(tool);
      if (s.ActiveSelection == tool) s.ActiveSelection = nullptr;
    }
  } else if (name == "SelectingMenuCancel" || name == "SelectSegmentMenuCancel") {
    s.CancelSelecting();
  } else if (name == "SelectingMenuDone" || name == "SelectSegmentMenuDone") {
    s.FinishSelecting();
  } else if (name == "GeneralMenuHelp") {
    s.RunCommand("HELP", false);
  }
}

// === Window events =========================================================================

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_ || !SystemObject) return;
  shown_ = true;
  FitSidePanes();
  System().StartSystem();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!SystemObject || closed_) {
    event->accept();
    return;
  }
  SystemAbstract& s = System();
  if (!s.Started) {
    // Start-up has not read the settings yet (the units question may be open):
    // it stops where it is, nothing is stored, and the process ends.
    closed_ = true;
    s.StartAborted = true;
    event->accept();
    EndModalDialogs();
    QCoreApplication::exit(0);
    return;
  }
  if (closingBySignal_) {
    event->accept();
    EndBySignal();
    return;
  }
  if (MacroRunActive()) {
    // The worker must not change the drawing while the user is asked about it: the
    // run stops here and ends as a failed run, whether the close goes on or not.
    const bool requestOpen = ServingMacroRequest();
    StopMacroThread();
    // Nobody reads the answers of the request being served any more: its dialog
    // closes as Cancel would, before the save question, so the close ends as one
    // without a dialog does.
    if (requestOpen) EndModalDialogs();
    MacroHandlers handlers;
    handlers.MacroFinished(true);
  }
  // A command the user did not finish is cancelled before the question, so that Yes
  // never saves its half-done work (a piece the pointer drags, the rubber line). POLY
  // waits: the question asks about its outline.
  s.CancelUnfinishedCommands();
  const bool recording = s.Recorder && s.Recorder->IsRecording();
  if (!recording && s.AskSaveOnClose && s.AskSaveModified(true) == -1) {
    event->ignore();  // the user cancelled "Save File %s?" or its name: keep running
    return;
  }
  closed_ = true;
  s.CloseSystem();
  event->accept();
  EndModalDialogs();
}

void TForm1::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

// === Idle timer ==============================================================================

namespace {

// The idle timer's intervals: while the tick has work, and while it has none. A
// command waiting for the user is no work: most of a day is spent so, and a busy
// rate then would keep the processor from ever sleeping. What makes work wakes
// the timer instead: a macro's request (WakeForMacroRequest), drawings that went
// (WakeForGiveBack), and anything the user's events brought (WakeForPendingWork).
constexpr int kBusyTickMs = 1;
constexpr int kIdleTickMs = 500;

}  // namespace

void TForm1::IdleTimer() {
  if (!SystemObject || !System().Started) return;
  // After a close nothing is started or served: not the command line's macro, not
  // a request of a run that the close stopped.
  if (Ending()) return;
  if (ticking_) {
    // A modal window opened by the tick (a macro's dialog, the start form) runs an
    // event loop of its own, which fires the timer again. Nothing can be served
    // until the window closes and the tick that opened it goes on, so the timer
    // sleeps as when idle, once the memory of drawings that went is back; that
    // tick sets the pace again when it ends.
    if (!GiveMemoryBackAside() && Idle->interval() != kIdleTickMs) Idle->setInterval(kIdleTickMs);
    return;
  }
  struct Ticking {
    TForm1& form;
    explicit Ticking(TForm1& f) : form(f) { form.ticking_ = true; }
    ~Ticking() {
      form.ticking_ = false;
      // What the tick served, or the answer of a window it opened, may have left
      // work behind (the next replay step, a macro's next request) or none.
      form.PaceTicks();
    }
  } ticking(*this);
  IdleTick();
}

void TForm1::IdleTick() {
  if (StartupStage == 0) {
    StartupStage = 2;
  } else if (StartupStage == 2) {
    StartupStage = 3;
    CommandLine = TrimText(CommandLine);
    if (!CommandLine.empty())
      ActOnCommandLine();
    else
      ActOnStartChoices();
  }
  if (MouseEventsStopped) {
    // An open dialog or form holds every request until it closes: nothing but the
    // memory of drawings that went is served meanwhile, and once that is back the
    // timer sleeps as when idle until the window that blocked the main window goes
    // (event).
    if (!GiveMemoryBackAside() && Idle->interval() != kIdleTickMs) {
      Idle->setInterval(kIdleTickMs);
      sleptUnderWindow_ = true;
    }
    return;
  }
  MacroHandlers handlers;
  if (ServeMacroRequest(handlers)) return;
  if (System().CurrentCommand()) return;
  replayGoes_ = ReplayStep();
  // Nothing runs and nobody waits: the memory of a large drawing that went for
  // good goes back now, not in the command that let it go, a slice a tick, so
  // that a key or click waits at most for one slice. While slices are left the
  // timer keeps the busy rate.
  if (!replayGoes_) MemoryGiveBack::WhileIdle();
}

bool TForm1::TickHasWork() const {
  if (!SystemObject || !System().Started || Ending()) return false;
  if (ticking_ || MouseEventsStopped) return MemoryGiveBack::IdleWorkDue();
  if (StartupStage != 3) return true;
  if (MacroInterface.Request.load(std::memory_order_acquire) != MacroUiRequest::None)
    return MacroRequestDue();
  if (System().CurrentCommand()) return false;
  return replayGoes_ || MemoryGiveBack::IdleWorkDue();
}

void TForm1::PaceTicks() {
  const int interval = TickHasWork() ? kBusyTickMs : kIdleTickMs;
  if (Idle->interval() != interval) Idle->setInterval(interval);
}

void TForm1::WakeForPendingWork() {
  // Only ever faster: the ticks themselves slow the timer down once all is done.
  if (Idle->interval() != kBusyTickMs && TickHasWork()) Idle->setInterval(kBusyTickMs);
}

bool TForm1::event(QEvent* event) {
  // The window that held every request closed: whatever waited for it (a macro's
  // next request, the next replayed command) is served at once, not at the next
  // slow tick.
  if (event->type() == QEvent::WindowUnblocked && std::exchange(sleptUnderWindow_, false) &&
      Idle->interval() != kBusyTickMs)
    Idle->setInterval(kBusyTickMs);
  return QMainWindow::event(event);
}

bool TForm1::GiveMemoryBackAside() {
  // The give-back touches no drawing and waits for nothing: an open window does
  // not hold it.
  if (!MemoryGiveBack::IdleWorkDue()) return false;
  MemoryGiveBack::WhileIdle();
  if (!MemoryGiveBack::IdleWorkDue()) return false;
  if (Idle->interval() != kBusyTickMs) Idle->setInterval(kBusyTickMs);
  return true;
}

void TForm1::WakeForGiveBack() {
  // Posted, as drawings go in the middle of a command (on whichever thread told
  // it): the ticks start once the event that ran the command has been handled.
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;
  QMetaObject::invokeMethod(
      application,
      [] {
        if (!Form1 || Form1->Ending() || !MemoryGiveBack::IdleWorkDue()) return;
        if (Form1->Idle->interval() != kBusyTickMs) Form1->Idle->setInterval(kBusyTickMs);
      },
      Qt::QueuedConnection);
}

void TForm1::WakeForMacroRequest() {
  // On the worker, which waits from now on: the request is served by a tick of its
  // own in the user-interface thread's next pass, as soon as the event under way
  // there has been handled, whatever the timer's rate.
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;
  QMetaObject::invokeMethod(
      application,
      [] {
        if (Form1) Form1->IdleTimer();
      },
      Qt::QueuedConnection);
}

void TForm1::ActOnCommandLine() {
  SystemAbstract& s = System();
  const StartOptions options = ParseStartOptions(CommandLine);
  CommandLine = options.Line;
  if (options.TestMode) s.TestMode = true;
  if (options.TraceCommand && s.Recorder) s.Recorder->SetFileName(*options.TraceCommand);
  if (options.SaveDrawing) s.SaveDrawingPath = *options.SaveDrawing;
  if (options.DontSaveOnExit) s.AskSaveOnClose = false;
  if (options.TitleBar) setWindowTitle(ToQt(*options.TitleBar));
  if (options.Plovis) PlovisMode = true;
  if (options.AcceptDialogsUnseen) MacroTestMode = true;
  switch (options.Action) {
    case StartAction::Replay:
      LoadReplay(options.RunFile);
      break;
    case StartAction::NameDxfFile:
      s.SetFileName(options.File);
      break;
    case StartAction::RunMacro:
      if (options.Plovis) {
        s.LoadPlovisCommands();
        s.SetUpCommands();
        s.CreateIconLists();
        s.UseWindowsBrowser = true;
      }
      s.MacroFileName = options.File;
      // A pattern (any file but a macro, as Open tells them apart) leaves the drawing
      // unnamed; its prints go by the pattern's name.
      if (!options.File.empty() && UpperCaseText(ExtensionOf(options.File)) != ".MAC")
        NamePrintsAfterPattern(options.File);
      // What the file draws is the file's, not the user's work (the recovered copy).
      s.CommandLineRunGoes = true;
      s.RunCommand("Macro", false);
      if (s.CommandLineRunGoes && !s.CurrentCommand()) s.CommandLineRunEnded();
      s.TypedLine = "";
      break;
  }
}

void TForm1::ActOnStartChoices() {
  SystemAbstract& s = System();
  if (StartFormShown(s.ShowStartForm, s.StartFormOption)) {
    // Closing the form stores the choice in the system object.
    TStartForm form;
    form.exec();
  }
  if (s.TipOfTheDay && DialogService && !Ending()) DialogService->ShowTips();
  // A close while the form or the tips were open ended the program's work.
  if (Ending()) return;
  switch (static_cast<StartupOption>(s.StartFormOption)) {
    case StartupOption::PatternMacro:
    case StartupOption::OpenPattern:
      s.MacroFileName = "";
      s.RunCommand(s.StartFormOption == 0 ? "Macro" : "Open", false);
      s.TypedLine = "";
      break;
    case StartupOption::WhatsNew:
    case StartupOption::QuickStartManual: {
      const AnsiString name = s.StartFormOption == 3 ? "New.html" : "QuickStartManual_Vestrel7_5.pdf";
      const AnsiString path =
          PathInFolder(PathInFolder(ProgramParentPath("Vestrel 7_5", ""), "Documentation"), name);
      const AnsiString address = "file://" + path;
      if (PathIsFile(path))
        OpenWithDesktop(path);
      else if (DialogService)
        DialogService->ReportError("File " + address + " not found");
      break;
    }
    case StartupOption::Exit:
      QApplication::exit(0);
      break;
    case StartupOption::BlankDrawing:
      break;
  }
}

// === Replay of a run file ====================================================================

void TForm1::LoadReplay(const AnsiString& runFile) { RunYaml.LoadReplay(runFile); }

// One recorded command per tick; false once a loaded run has nothing left.
bool TForm1::ReplayStep() { return RunYaml.ReplayStep(); }
