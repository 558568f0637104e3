#include "macro/macro_thread.h"

#include <exception>
#include <string>
#include <utility>

#include "core/dialog_abs.h"
#include "core/mouse_guard.h"
#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "macro/macro_run.h"
#include "macro/macro_scanner.h"
#include "macro/macro_ui_hosts.h"
#include "macro/parse_macro.h"
#include "macro/run_results.h"
#include "macro/symbol.h"
#include "model/drawing.h"

MacroInterfaceType MacroInterface;

namespace {

// The texts of a variable's elements in element order; none when it does not
// exist.
pYamlStringList ElementTexts(const ParseMacro& macro, const AnsiString& name) {
  pYamlStringList list = NewYamlStringList();
  if (const pVarListItem variable = macro.FindVariable(name))
    for (const pGenericVar& element : variable->Elements)
      if (element) list->AddSequenceItem(element->ToText());
  return list;
}

// The folder part of a path, up to and including its last separator.
AnsiString FolderOf(const AnsiString& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
}

void ReportOnUserInterface(const AnsiString& message) {
  RunOnUserInterface([message] {
    if (DialogService) DialogService->ReportError(message);
  });
}

bool Stopping() { return MacroInterface.StopRequested.load(std::memory_order_acquire); }

// Stores the code after whatever the worker wrote for it, and wakes the
// user-interface thread to serve it.
void Post(MacroUiRequest code) {
  MacroInterface.Request.store(code, std::memory_order_release);
  if (const auto wake = MacroInterface.RequestPosted.load(std::memory_order_acquire)) wake();
}

}  // namespace

// ---- The thread ----

MacroThread::MacroThread(AnsiString path) : MacroPath(std::move(path)) {
  // A stop at close may have left a release behind.
  while (MacroInterface.Wake.try_acquire()) {
  }
  MacroInterface.StopRequested.store(false, std::memory_order_relaxed);
  MacroInterface.RunFailed = false;
  MacroInterface.Request.store(MacroUiRequest::None, std::memory_order_relaxed);
  MacroInterface.Thread = this;
  thread_ = std::thread([this] { Execute(); });
}

MacroThread::~MacroThread() {
  if (thread_.joinable()) thread_.join();
}

void MacroThread::Execute() {
  bool failed = false;
  try {
    // The hourglass, on the user-interface thread. Its next idle tick serves this,
    // so the command that started the run has left the step machine before the
    // worker touches the recorder or the drawing.
    if (!RunOnUserInterface([] {
          if (SystemObject) SystemObject->SetBusyCursor();
        }))
      throw MacroRunStopped();
    SystemAbstract* system = SystemObject;
    if (system && system->Recorder) system->Recorder->AddMacroFile(MacroPath);
    AnsiString text;
    if (!ReadFileBytes(MacroPath, text)) {
      // Running an unreadable file as an empty one would end the command as if the
      // pattern had been drawn.
      failed = true;
      ReportOnUserInterface("Cannot read the file " + MacroPath);
    } else {
      auto graphics = std::make_shared<BorlandGraphicsClass>();
      graphics->MacroFolder = FolderOf(MacroPath);
      MacroInterface.Items = &graphics->Items;
      auto systemHost = std::make_shared<BorlandSystemInterface>();
      auto runCommand = std::make_shared<BorlandRunCommand>();
      {
        const int options = text.empty() ? 0 : ParseMacro::kConvert | ParseMacro::kStepMode;
        ParseMacro macro(options, std::move(text), graphics, systemHost, runCommand);
        macro.SetStopRequest(&MacroInterface.StopRequested);
        if (HasSyntaxError()) {
          failed = true;
          ReportOnUserInterface(SyntaxErrorMessage() + "\nLine: " + std::to_string(ScanLine) + "\nColumn: " +
                                std::to_string(ScanColumn));
        } else {
          AnsiString error;
          RunToEnd(macro, error);
          if (macro.Stopped()) {
            failed = true;
            if (!Stopping()) ReportOnUserInterface(error);
          } else {
            if (system && system->Recorder) {
              system->Recorder->StyleIndexes = ElementTexts(macro, "Flow");
              system->Recorder->HiddenObjects = ElementTexts(macro, "HideObj");
            }
            if (PlovisMode && system) {
              // A results file that cannot be written is not reported.
              try {
                ExportRunYaml(macro, MacroPath)->SaveFile(RemoveExtension(system->SaveDrawingPath, false) + ".log");
              } catch (const std::exception&) {
              }
            }
          }
        }
      }
      MacroInterface.Items = nullptr;
    }
  } catch (const MacroRunStopped&) {
    failed = true;
    MacroInterface.Items = nullptr;
  } catch (const std::exception& failure) {
    failed = true;
    MacroInterface.Items = nullptr;
    if (!Stopping()) ReportOnUserInterface(failure.what());
  }
  MacroInterface.RunFailed = failed;
  Post(MacroUiRequest::MacroFinished);
}

// ---- Worker side ----

void PostMacroRequest(MacroUiRequest code) {
  if (Stopping()) throw MacroRunStopped();
  Post(code);
  MacroInterface.Wake.acquire();
  if (Stopping()) throw MacroRunStopped();
}

bool RunOnUserInterface(std::function<void()> work) {
  MacroInterface.UiCall = std::move(work);
  try {
    PostMacroRequest(MacroUiRequest::RunOnUi);
  } catch (const MacroRunStopped&) {
    MacroInterface.UiCall = nullptr;
    return false;
  }
  return true;
}

// ---- User-interface side ----

bool MacroRunActive() { return MacroInterface.Thread != nullptr; }

void ResumeMacroThread() {
  const MacroUiRequest code = MacroInterface.Request.load(std::memory_order_acquire);
  if (code == MacroUiRequest::None || code == MacroUiRequest::MacroFinished) return;
  MacroInterface.Request.store(MacroUiRequest::None, std::memory_order_release);
  if (SystemObject) {
    SystemObject->MacroRunning = true;
    SystemObject->SetBusyCursor();
  }
  MacroInterface.Wake.release();
}

bool ResumeOnDrawingClick() {
  if (MacroInterface.Request.load(std::memory_order_acquire) != MacroUiRequest::WaitClick) return false;
  ResumeMacroThread();
  return true;
}

bool MacroWaitsForUserWork() {
  const MacroUiRequest code = MacroInterface.Request.load(std::memory_order_acquire);
  return code == MacroUiRequest::WaitCommandEnd || code == MacroUiRequest::WaitSelectionEnd;
}

bool MacroWaitsForUser() {
  switch (MacroInterface.Request.load(std::memory_order_acquire)) {
    case MacroUiRequest::None:
    case MacroUiRequest::ShowPrompt:
    case MacroUiRequest::MacroFinished:
    case MacroUiRequest::Refresh:
    case MacroUiRequest::RunOnUi:
      return false;
    default:
      return true;
  }
}

namespace {

// Joins and frees the finished (or stopped) worker.
void ReleaseThread() {
  MacroThread* thread = MacroInterface.Thread;
  MacroInterface.Thread = nullptr;
  delete thread;
}

}  // namespace

MacroWaitTicket CurrentMacroWait() { return MacroInterface.Stops; }

bool MacroStillWaits(MacroWaitTicket ticket) { return MacroInterface.Stops == ticket; }

void StopMacroThread() {
  if (!MacroInterface.Thread) return;
  ++MacroInterface.Stops;
  MacroInterface.StopRequested.store(true, std::memory_order_release);
  const MacroUiRequest code = MacroInterface.Request.load(std::memory_order_acquire);
  if (code != MacroUiRequest::None && code != MacroUiRequest::MacroFinished)
    MacroInterface.Request.store(MacroUiRequest::None, std::memory_order_release);
  // One release wakes a waiting worker, or lets its next wait pass; a release
  // the worker has not taken yet is not given twice.
  (void)MacroInterface.Wake.try_acquire();
  MacroInterface.Wake.release();
  ReleaseThread();
  MacroInterface.UiCall = nullptr;
  MacroInterface.Request.store(MacroUiRequest::None, std::memory_order_relaxed);
  MacroInterface.StopRequested.store(false, std::memory_order_relaxed);
  while (MacroInterface.Wake.try_acquire()) {
  }
}

void RequestMacroStop() {
  if (!MacroInterface.Thread) return;
  ++MacroInterface.Stops;
  MacroInterface.StopRequested.store(true, std::memory_order_release);
  const MacroUiRequest code = MacroInterface.Request.load(std::memory_order_acquire);
  if (code == MacroUiRequest::None || code == MacroUiRequest::MacroFinished) return;
  // A request not served yet will not be: the worker throws as it wakes.
  MacroInterface.Request.store(MacroUiRequest::None, std::memory_order_release);
  MacroInterface.Wake.release();
}

namespace {

// Set while a request is served: a modal window's own event loop fires the idle
// timer too, and must not serve the same request again.
bool serving = false;

struct ServingGuard {
  ServingGuard() { serving = true; }
  ~ServingGuard() { serving = false; }
};

}  // namespace

bool ServingMacroRequest() { return serving; }

bool ServeMacroRequest(MacroRequestServer& server) {
  const MacroUiRequest code = MacroInterface.Request.load(std::memory_order_acquire);
  if (code == MacroUiRequest::None) return false;
  // An open dialog or form holds every request until it closes.
  if (MouseEventsStopped || serving) return true;
  const ServingGuard guard;
  switch (code) {
    case MacroUiRequest::WaitCommandEnd:
      if (server.MacroCommandEnded()) ResumeMacroThread();
      return true;
    case MacroUiRequest::WaitSelectionEnd:
      if (server.MacroSelectionEnded()) ResumeMacroThread();
      return true;
    case MacroUiRequest::WaitClick:
      return true;
    case MacroUiRequest::MacroFinished: {
      server.SetNormalCursor();
      const bool failed = MacroInterface.RunFailed;
      ReleaseThread();
      // Cleared before the command is finished: its Done may start the next run.
      MacroInterface.Request.store(MacroUiRequest::None, std::memory_order_relaxed);
      server.MacroFinished(failed);
      return true;
    }
    default:
      break;
  }
  server.SetNormalCursor();
  switch (code) {
    case MacroUiRequest::GetPoint:
    case MacroUiRequest::Select:
    case MacroUiRequest::ValueDialog:
    case MacroUiRequest::ListChoice:
    case MacroUiRequest::TextDialog:
    case MacroUiRequest::Message:
    case MacroUiRequest::StyleChoice:
    case MacroUiRequest::ChooseFile:
      // The run asks the user: what it draws from here on holds the answer.
      if (SystemObject) SystemObject->ReadAskedUser();
      break;
    default:
      break;
  }
  const MacroWaitTicket wait = CurrentMacroWait();
  // A handler's dialog or a command it starts may serve a close that stops the
  // run: the worker is gone, nothing waits for the answer or its follow-up.
  const auto stillWaits = [wait] { return MacroStillWaits(wait); };
  switch (code) {
    case MacroUiRequest::ShowPrompt:
      server.ShowPrompt();
      break;
    case MacroUiRequest::RunCommand:
      server.MacroRunCommand();
      if (stillWaits()) MacroInterface.Request.store(MacroUiRequest::WaitCommandEnd, std::memory_order_relaxed);
      return true;
    case MacroUiRequest::GetPoint:
      server.MacroGetPoint();
      if (stillWaits()) MacroInterface.Request.store(MacroUiRequest::WaitClick, std::memory_order_relaxed);
      return true;
    case MacroUiRequest::Select:
      server.MacroSelect();
      if (stillWaits()) MacroInterface.Request.store(MacroUiRequest::WaitSelectionEnd, std::memory_order_relaxed);
      return true;
    case MacroUiRequest::ValueDialog:
      server.MacroValueDialog();
      break;
    case MacroUiRequest::ListChoice:
      server.MacroListChoice();
      break;
    case MacroUiRequest::TextDialog:
      server.MacroTextDialog();
      break;
    case MacroUiRequest::Message:
      server.MacroMessage();
      break;
    case MacroUiRequest::StyleChoice:
      server.MacroStyleChoice();
      break;
    case MacroUiRequest::ChooseFile:
      server.MacroChooseFile();
      break;
    case MacroUiRequest::Refresh:
      server.MacroRefresh();
      break;
    case MacroUiRequest::RunOnUi: {
      std::function<void()> work = std::move(MacroInterface.UiCall);
      MacroInterface.UiCall = nullptr;
      if (work) work();
      break;
    }
    default:
      break;
  }
  if (stillWaits()) ResumeMacroThread();
  return true;
}
