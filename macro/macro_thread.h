#pragma once
// The macro thread and its hand-off to the user-interface thread.
//
// Every macro or pattern file runs on a thread of its own (MacroThread), so that
// the interpreter can wait for the user without blocking the message loop. The
// worker never touches the window system: it stores the arguments of a request in
// the one record MacroInterface, then the request code, and waits; the main
// window's idle timer serves the code on the user-interface thread
// (ServeMacroRequest), writes the answers into the same record and releases the
// worker (ResumeMacroThread).
//
// Threading story, in full:
// - The code is an atomic: the worker stores it with release after the arguments,
//   the user-interface thread loads it with acquire before it reads them. The
//   answers are written before the release of the wait object (a binary
//   semaphore), which the worker acquires before it reads them. A release given
//   before the worker waits is not lost.
// - The user-interface thread touches the record (and the drawing, the undo store,
//   the recorder, the input queue) only while a code is pending and the worker
//   waits, or after the worker has stored MacroFinished.
// - SystemAbstract::MacroRunning is written on the user-interface thread only:
//   cleared while the user works for the macro (codes 3, 6 and 14) or answers one
//   of its dialogs (codes 7 to 12), set again by ResumeMacroThread, so that the
//   drawing is never painted while the worker changes it.
// - Work the worker needs done on the user-interface thread without a code of its
//   own (cursor, error boxes, notifications, view changes) travels as the internal
//   code RunOnUi, so it too waits while a dialog of the program is open.
// - Each stored code is followed by a call of RequestPosted, which wakes the
//   user-interface thread; it does not poll the record while the worker computes.
// - One run at a time. The thread is joined when MacroFinished is served; at
//   close a waiting worker is released with a stop flag (its pending and later
//   requests throw MacroRunStopped) and joined.
// - A request's dialog runs an event loop of its own, and a close or a stop may be
//   served by it: the worker then unwinds and frees what the record points to
//   (the items, labels and values). A handler therefore writes its answers only
//   while MacroStillWaits holds for the ticket it took before its dialog opened.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include "macro/macro_hosts.h"
#include "platform/ansi_string.h"

class DrawingData;
class MacroThread;
class SelectType;
class VesDirType;

enum class MacroUiRequest : int {
  None = 0,
  ShowPrompt = 1,
  RunCommand = 2,
  WaitCommandEnd = 3,  // set by the user-interface thread only
  MacroFinished = 4,   // the worker's last act; never released
  GetPoint = 5,
  WaitClick = 6,  // set by the user-interface thread only
  ValueDialog = 7,
  ListChoice = 8,
  TextDialog = 9,
  Message = 10,
  StyleChoice = 11,
  ChooseFile = 12,
  Select = 13,
  WaitSelectionEnd = 14,  // set by the user-interface thread only
  Refresh = 15,
  RunOnUi = 16,  // internal: MacroInterfaceType::UiCall, then release
};

// The hand-off record. Fields without a note are written by the worker before it
// posts and read by the user-interface thread while it serves.
struct MacroInterfaceType {
  // Copy of the drawing taken when the macro last ran a program command; lives on
  // after the run (GetResultSelection compares with it).
  std::unique_ptr<DrawingData> DrawingSnapshot;
  AnsiString Prompt;
  AnsiString CommandName;
  SelectType* SelectionTool = nullptr;  // not owned
  VesDirType* FileKind = nullptr;       // not owned
  // In: the folder searched first for the items' pictures; out: the chosen file.
  AnsiString Path;
  AnsiString Title;
  int Result = 0;
  PictBlockListType* Items = nullptr;     // the run's graphics host's list; null between runs
  const vrArrayString* Labels = nullptr;  // not owned
  vrArrayString* Values = nullptr;        // not owned, in and out
  bool SingleButton = false;
  AnsiString ButtonOne;
  AnsiString ButtonTwo;
  int StyleIndex = 0;  // out: the choice of the last StyleChoice
  std::function<void()> UiCall;  // the work of RunOnUi

  std::atomic<MacroUiRequest> Request{MacroUiRequest::None};
  // The running worker; written on the user-interface thread only.
  MacroThread* Thread = nullptr;
  // Written by the worker before it stores MacroFinished: the run stopped with an
  // error (or its file could not be read).
  bool RunFailed = false;
  std::binary_semaphore Wake{0};
  // Called on the worker right after it stores a code (MacroFinished too), so that
  // the user-interface thread serves it at once and need not poll for it; it must
  // be safe on any thread. The main window sets it for its life; null calls nothing.
  std::atomic<void (*)()> RequestPosted{nullptr};
  std::atomic<bool> StopRequested{false};
  // How many times a run was asked to stop; user-interface thread only.
  std::uint64_t Stops = 0;
};

extern MacroInterfaceType MacroInterface;

// Thrown on the worker by a request posted after the user-interface thread asked
// the run to stop (the program is closing).
class MacroRunStopped : public std::runtime_error {
 public:
  MacroRunStopped() : std::runtime_error("The macro was stopped") {}
};

class MacroThread {
 public:
  // Starts the worker on the file; user-interface thread. MacroInterface.Thread
  // becomes the new object.
  explicit MacroThread(AnsiString path);
  // Joins the worker.
  ~MacroThread();
  MacroThread(const MacroThread&) = delete;
  MacroThread& operator=(const MacroThread&) = delete;

  // The thread body.
  void Execute();

  const AnsiString MacroPath;

 private:
  std::thread thread_;
};

// ---- Worker side ----
// Stores the code after the arguments and waits until the user-interface thread
// has served it and released the worker. Throws MacroRunStopped once the run was
// asked to stop.
void PostMacroRequest(MacroUiRequest code);
// Runs the work on the user-interface thread and waits for it; false (the work not
// done) once the run was asked to stop.
bool RunOnUserInterface(std::function<void()> work);

// ---- User-interface side ----
// True while a macro run has a worker (from its start until MacroFinished is
// served).
bool MacroRunActive();
// Releases a worker that waits for a pending request: the code becomes 0,
// MacroRunning is set, the cursor becomes the hourglass. Nothing when no request
// is pending.
void ResumeMacroThread();
// A click on the drawing: taken (true) when the worker waits for a click.
bool ResumeOnDrawingClick();
// True while the user works for the macro (a command it ran, or a selection it
// asked for): the user's input then goes to the core as usual.
bool MacroWaitsForUserWork();
// True while the run waits on the user: a request that asks something of the user
// (a dialog, a message, a point or click, a selection, a command it ran) is pending
// or being served. False while the worker computes, and while it waits only for a
// prompt, a repaint or other work of the user-interface thread.
bool MacroWaitsForUser();
// At close: a waiting worker is released with the stop flag, and joined.
void StopMacroThread();
// The user asked a running worker to stop: the stop flag is set (the run loop reads
// it at every loop pass and call) and a worker waiting for a request is released.
// The worker is not joined: its run ends as failed when MacroFinished is served.
void RequestMacroStop();

// The wait of the request being served, taken before its dialog opens.
using MacroWaitTicket = std::uint64_t;
MacroWaitTicket CurrentMacroWait();
// True while the worker still waits for the answers of the request whose ticket
// this is: false once a close or a stop (StopMacroThread, RequestMacroStop) came
// in between, when the record's pointers may name freed memory and nobody reads
// the answers.
bool MacroStillWaits(MacroWaitTicket ticket);
// True while the user-interface thread serves a request (its dialog may be open).
bool ServingMacroRequest();

// What the user-interface thread does for each code; the window system implements
// it. Each call may show a modal dialog; what it writes after the dialog closes it
// writes only while MacroStillWaits.
class MacroRequestServer {
 public:
  virtual ~MacroRequestServer() = default;
  virtual void SetNormalCursor() = 0;
  virtual void ShowPrompt() = 0;                   // 1
  virtual void MacroRunCommand() = 0;              // 2
  virtual bool MacroCommandEnded() = 0;            // 3, each tick
  virtual void MacroFinished(bool runFailed) = 0;  // 4
  virtual void MacroGetPoint() = 0;                // 5
  virtual void MacroValueDialog() = 0;             // 7
  virtual void MacroListChoice() = 0;              // 8
  virtual void MacroTextDialog() = 0;              // 9
  virtual void MacroMessage() = 0;                 // 10
  virtual void MacroStyleChoice() = 0;             // 11
  virtual void MacroChooseFile() = 0;              // 12
  virtual void MacroSelect() = 0;                  // 13
  virtual bool MacroSelectionEnded() = 0;          // 14, each tick
  virtual void MacroRefresh() = 0;                 // 15
};

// One tick of the idle timer's macro duty: serves the pending code once (nothing
// while a dialog of the program is open). A request whose run was stopped while it
// was served is neither resumed nor followed by its wait. Returns false when no
// code was pending.
bool ServeMacroRequest(MacroRequestServer& server);
