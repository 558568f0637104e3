#pragma once
// The main window's side of a macro run: what the user-interface thread does for
// each request of the macro thread (macro/macro_thread.h), on the idle timer's
// tick. Each handler runs while the worker waits, so it may touch the drawing,
// the command stack and the record freely; the dialogs are modal, and the timer
// serves nothing else while one is open. Behind a dialog the drawing is painted
// as it stands: the worker waits for the answer and computes nothing. A close served by a dialog's own loop
// stops the run: the handler then writes nothing back, neither into the record
// nor into the drawing's notes.
#include "macro/macro_thread.h"

class MacroHandlers : public MacroRequestServer {
 public:
  void SetNormalCursor() override;
  // Prints the prompt as a whole line.
  void ShowPrompt() override;
  // Keeps a copy of the drawing (the objects the command makes are those without
  // an equal in it), then runs the named command for the macro.
  void MacroRunCommand() override;
  // True once the command that was current before MacroRunCommand is current
  // again: the command run for the macro has ended, was cancelled or refused.
  bool MacroCommandEnded() override;
  // Sets SystemAbstract::MacroRunFailed and finishes the command that started
  // the run, when one is still current.
  void MacroFinished(bool runFailed) override;
  void MacroGetPoint() override;
  // The value form: OK writes the rows that read as numbers into the items and
  // notes them; any other close empties the notes and answers 0.
  void MacroValueDialog() override;
  void MacroListChoice() override;
  // At most ten rows; the values of later labels are kept.
  void MacroTextDialog() override;
  void MacroMessage() override;
  // The style form; its close box answers -1 like its Cancel button.
  void MacroStyleChoice() override;
  // The open dialog with "Skip"; the table-name filter ends with it.
  void MacroChooseFile() override;
  void MacroSelect() override;
  bool MacroSelectionEnded() override;
  void MacroRefresh() override;
};

// True when the next idle tick has the pending request to serve: a code the worker
// posted, or the end of the user's work that it waits for (the command it ran is
// over, the selection it asked for is made). False with no code, while the user
// still works, and while it waits for a click, which releases it without a tick.
bool MacroRequestDue();

// The answer of a closed style form: 0 or 1 for the answer buttons, -1 for Cancel
// and for the close box. `result` is the form's modal result, `tag` its answer
// value.
int StyleFormAnswer(bool singleButton, int result, int tag);
