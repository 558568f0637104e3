#pragma once
// The record-and-replay side of the dialog service, shared by every implementation
// of DialogAbs (the window-system one and the tests' scripted one), so that a data
// dialog and the POLY option menu record and replay the same way everywhere.
//
// A data dialog's record lists its rows in the order they were added, each as
// {"Value", "Lable", "Type": "String" | "Double"}; the replay and a macro's queued
// inputs fill the rows in that same order, so a text row may follow a number row.
// A number row records the value as stored (the number the row's variable holds),
// not the text the user typed, so that a replay repeats it exactly.
#include <vector>

#include "platform/ansi_string.h"

namespace dialog_replay {

// One bound row of a value dialog: a text row or a number row.
struct ValueRow {
  AnsiString label;
  AnsiString* text = nullptr;
  double* number = nullptr;
};
// The rows in the order they were added.
using ValueRows = std::vector<ValueRow>;

enum class Answer {
  Ask,       // not answered by a run file: show the dialog
  Answered,  // filled from the run file: the dialog counts as confirmed unseen
  Failed,    // the run file's record does not fit: the dialog counts as cancelled,
             // and the replay has stopped with a message
};

// While macro input waits in the queue, a data dialog answers from it unseen: each
// row in turn takes the next entry, its text for a text row and its value for a
// number row, for as long as entries last (later rows keep their values). True,
// the dialog counts as confirmed, when the queue held anything.
bool FromMacroQueue(const ValueRows& rows);
// When no macro input waits and the run file's next dialog is a data dialog, fills
// the rows from it. A record with too few values or a number that does not read
// changes no row.
Answer FromRunFile(const ValueRows& rows);
// Records a confirmed data dialog with CommandLog::AddDialog.
void RecordConfirmed(const ValueRows& rows);
// Applies a POLY option word to the option state (when there is one) and records it
// as the "Poly" dialog box; unknown words change nothing and are still recorded.
void PolyMenuOption(const AnsiString& word);

}  // namespace dialog_replay
