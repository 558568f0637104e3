// The main window's close on a termination signal. A signal may come while any
// handler waits in a dialog's loop (a macro's list, the save question, the Save As
// dialog, the start form); the close must neither wait for an answer nor pull the
// state from under that handler. So the signal stops a running macro at once (its
// handler then writes nothing back), cancels every open dialog, and lets the stack
// unwind; the close itself runs from the main loop, once nothing opened by a handler
// is left, and asks nothing.
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <ctime>

#include "core/command_log.h"
#include "core/recovery_copy.h"
#include "core/system_abstract.h"
#include "foundation/closing_writes.h"
#include "foundation/standard_error.h"
#include "macro/macro_thread.h"
#include "model/undo_store.h"
#include "ui/macro_handlers.h"
#include "ui/main_window.h"

namespace {

SystemAbstract& System() { return *SystemObject; }

// How often the signal's close looks again whether the handlers have returned, and
// how many looks it takes before it closes in place: a handler that never returns
// (a loop that is no dialog) must not keep the program alive.
constexpr int kSignalRoadMs = 10;
constexpr int kSignalRoadLooks = 300;

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  return when;
}

}  // namespace

void EndModalDialogs() {
  // A dialog hidden leaves the modal stack at once; the bound only guards against
  // a widget that refuses to go.
  for (int guard = 0; guard < 32; ++guard) {
    QWidget* open = QApplication::activePopupWidget();
    if (open == nullptr) open = QApplication::activeModalWidget();
    if (open == nullptr) return;
    if (auto* dialog = qobject_cast<QDialog*>(open))
      dialog->reject();
    else
      open->close();
    if (open->isVisible()) open->hide();
  }
}

void TForm1::CloseBySignal() {
  // The handler stopped them already; a close asked for without one (tests) alike.
  StopUserWrites();
  if (!SystemObject) return;
  if (!System().Started && !closed_) {
    // Start-up stops where it is; nothing of the user's exists yet.
    close();
    return;
  }
  closingBySignal_ = true;
  if (closed_) {
    // The window's close is under way (an error box of its own may be open).
    EndModalDialogs();
    QCoreApplication::exit(0);
    return;
  }
  if (MacroRunActive()) {
    // Looked at before the stop clears the request.
    const bool waitsForUser = MacroWaitsForUser();
    // Before its dialog closes: the run must not go on with a cancelled answer.
    StopMacroThread();
    runStoppedBySignal_ = true;
    // A file being read (opened, or run as a macro) that is drawing, not waiting
    // for the user's answer and having asked none, is cut short: what it drew is
    // nobody's work, and the user's work under it stays as it was. Any other run
    // keeps what it drew, as at any close: the copy taken when it started becomes an
    // undo step now, so that a command it left waiting in a dialog (Save As, New)
    // cannot take the run's work back as that dialog cancels.
    if (waitsForUser || !System().CutReadShort()) UndoStore.CommitUndoStep();
  }
  EndModalDialogs();
  if (!signalRoad_) {
    signalRoad_ = new QTimer(this);
    signalRoad_->setInterval(kSignalRoadMs);
    connect(signalRoad_, &QTimer::timeout, this, [this] { FinishSignalledClose(); });
    signalRoad_->start();
  }
}

void TForm1::FinishSignalledClose() {
  if (closed_) {
    signalRoad_->stop();
    QCoreApplication::exit(0);
    return;
  }
  const bool handlerWaits = QApplication::activeModalWidget() != nullptr ||
                            QApplication::activePopupWidget() != nullptr ||
                            QThread::currentThread()->loopLevel() > 1;
  if (handlerWaits && ++signalWaits_ < kSignalRoadLooks) {
    // Whatever a returning handler opened next closes as well.
    EndModalDialogs();
    return;
  }
  signalRoad_->stop();
  if (handlerWaits) {
    EndBySignal();
    hide();
  } else {
    close();  // closeEvent takes the signal's road
  }
}

void TForm1::EndBySignal() {
  if (closed_) return;
  SystemAbstract& s = System();
  if (MacroRunActive() || runStoppedBySignal_) {
    StopMacroThread();
    // The command that started the run ends as after a failed run.
    MacroHandlers handlers;
    handlers.MacroFinished(true);
    runStoppedBySignal_ = false;
  }
  EndModalDialogs();
  closed_ = true;
  Idle->stop();
  // The final drawing and the settings, as at any close; a running command is
  // cancelled here, so the copy below holds nothing the user did not finish. Nobody
  // was asked: POLY keeps the outline the user was drawing, as clicked, rather than
  // cancel it.
  s.KeepOutlineBeingDrawn();
  s.CloseSystem();
  // Only "-DontSaveOnExit=" gives the work up. A close while recording asks nothing
  // so that the log replays alike, but the work done meanwhile is still the user's.
  if (s.AskSaveOnClose) {
    AnsiString failure;
    const AnsiString copy = WriteRecoveryCopy(s, LocalNow(), failure);
    if (!copy.empty()) TellOnStandardError("unsaved changes written to " + ShellQuoted(copy));
    if (!failure.empty()) TellOnStandardError((copy.empty() ? "unsaved changes lost: " : "") + failure);
  }
  QCoreApplication::exit(0);
}
