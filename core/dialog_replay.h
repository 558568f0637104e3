#pragma once
// The record-and-replay side of the dialog service, shared by every implementation
// of DialogAbs (the window-system one and the tests' scripted one), so that a data
// dialog and the POLY option menu record and replay the same way everywhere.
//
// A data dialog's record lists, row by row (rows 0-9), the row's text field and
// then its number field, each as {"Value", "Lable", "Type": "String" | "Double"};
// the replay takes the values back in that same order, so a dialog with both kinds
// of rows gets each value where it was recorded.
#include <utility>
#include <vector>

#include "platform/ansi_string.h"

namespace dialog_replay {

// The bound rows of a value dialog, each list in the order the rows were added.
struct ValueRows {
  std::vector<std::pair<AnsiString, AnsiString*>> texts;
  std::vector<std::pair<AnsiString, double*>> numbers;
};

enum class Answer {
  Ask,       // not answered by a run file: show the dialog
  Answered,  // filled from the run file: the dialog counts as confirmed unseen
  Failed,    // the run file's record does not fit: the dialog counts as cancelled,
             // and the replay has stopped with a message
};

// While macro input waits in the queue, a data dialog answers from it unseen: each
// text row takes the text of the next entry, then each number row the value of the
// next entry, for as long as entries last (later rows keep their values). True,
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
