/*
 * Stands in for the program's dialogs in tests. Each ask logs a line to shown and takes its answer
 * from a queue the test filled beforehand, with a fixed default when that queue is empty. Several
 * methods share a queue: confirmAnswers serves NextConfirm and ShowConfigure, and listAnswers
 * serves ListRun and AskLineStyle. Tests must therefore queue answers in the order the dialogs
 * appear. Begin calls reset the gathered items before the matching run call.
 */
#include "tests/support/fake_dialogs.h"

#include "core/dialog_replay.h"
#include "core/file_kinds.h"
#include "core/insert_data.h"
#include "core/system_abstract.h"

namespace testsupport {

namespace {
template <class T>
bool Take(std::deque<T>& queue, T& value) {
  if (queue.empty()) return false;
  value = queue.front();
  queue.pop_front();
  return true;
}

std::string Joined(const std::vector<AnsiString>& items) {
  std::string text;
  for (const AnsiString& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}
}  // namespace

bool FakeDialogs::NextConfirm() {
  bool answer = false;
  Take(confirmAnswers, answer);
  return answer;
}

AnsiString FakeDialogs::NextText() {
  AnsiString answer;
  Take(textAnswers, answer);
  return answer;
}

bool FakeDialogs::AskDxfUnits(int& unitIndex, double& unitsPerInch, bool& askAgain,
                              AnsiString& script) {
  shown.push_back("DxfUnits");
  ValueAnswer answer;
  // Numbers are read by position as unit index, units per inch and ask-again flag. Any that are
  // not supplied leave the caller's values alone.
  if (!Take(valueAnswers, answer) || !answer.accept) return false;
  if (!answer.numbers.empty()) unitIndex = static_cast<int>(answer.numbers[0]);
  if (answer.numbers.size() > 1) unitsPerInch = answer.numbers[1];
  if (answer.numbers.size() > 2) askAgain = answer.numbers[2] != 0.0;
  if (!answer.texts.empty()) script = answer.texts[0];
  return true;
}

void FakeDialogs::PopupPolyMenu(int screenX, int screenY) {
  shown.push_back("PolyMenu " + std::to_string(screenX) + "," + std::to_string(screenY));
}

AnsiString FakeDialogs::AskSaveFile(VesDirType& record, const AnsiString& text,
                                    const AnsiString& proposedName) {
  shown.push_back("SaveFile " + record.SaveTitle + "|" + text + "|" + proposedName +
                  (record.ProposedNameNote.empty() ? "" : "|" + record.ProposedNameNote));
  AnsiString path;
  Take(fileAnswers, path);
  // The description is handed back only when a path was chosen and the text is not the plain save
  // prompt. Example: "a\nb\n" becomes "a\r\nb\r\n" and then loses its final line end, giving
  // "a\r\nb".
  if (handBackDescription && !path.empty() && text != kSaveFilePrompt) {
    // As the dialog joins its memo's lines: a line end typed last starts no line.
    AnsiString lines;
    for (char c : text)
      if (c == '\n') lines += "\r\n";
      else if (c != '\r') lines += c;
    if (lines.size() >= 2 && lines.compare(lines.size() - 2, 2, "\r\n") == 0) lines.resize(lines.size() - 2);
    SavedDescription = {path, lines, ""};
  }
  return path;
}

AnsiString FakeDialogs::AskOpenFile(VesDirType& record, const AnsiString& name) {
  shown.push_back("OpenFile " + record.OpenTitle + "|" + name);
  AnsiString path;
  Take(fileAnswers, path);
  return path;
}

AnsiString FakeDialogs::AskPictureFile() {
  shown.push_back("PictureFile");
  AnsiString path;
  Take(fileAnswers, path);
  return path;
}

void FakeDialogs::ListBegin(const AnsiString& title) {
  listTitle = title;
  listItems.clear();
  listPreselect = -1;
}

int FakeDialogs::ListRun() {
  shown.push_back("List " + listTitle + ": " + Joined(listItems));
  // Highlight and answers are 1-based, so preselect index 2 is shown as item 3, and
  // kListPreselected also maps to 3. Anything above the item count or below zero comes back as 0.
  if (ListHighlight && listPreselect >= 0) ListHighlight(listPreselect + 1);
  int answer = 0;
  Take(listAnswers, answer);
  if (answer == kListPreselected) answer = listPreselect + 1;
  if (answer < 0 || answer > static_cast<int>(listItems.size())) answer = 0;
  return answer;
}

void FakeDialogs::DialogBegin(const AnsiString& caption) {
  valueCaption = caption;
  valueTexts.clear();
  valueNumbers.clear();
  valueRows.clear();
}

bool FakeDialogs::DialogRun() {
  std::string rows;
  for (const dialog_replay::ValueRow& row : valueRows) rows += (rows.empty() ? "" : ", ") + row.label;
  const dialog_replay::ValueRows& bound = valueRows;
  // A macro's queued inputs, then a replayed run's file, answer unseen.
  if (dialog_replay::FromMacroQueue(bound)) return true;
  switch (dialog_replay::FromRunFile(bound)) {
    case dialog_replay::Answer::Answered: return true;
    case dialog_replay::Answer::Failed: return false;
    case dialog_replay::Answer::Ask: break;
  }
  shown.push_back("Dialog " + valueCaption + ": " + rows);
  // offeredNumbers takes the bound numbers' values before any answer overwrites them, so tests can
  // check what the dialog showed.
  offeredNumbers.clear();
  for (const auto& [label, value] : valueNumbers) offeredNumbers.push_back(*value);
  ValueAnswer answer;
  if (!Take(valueAnswers, answer) || !answer.accept) return false;
  // Answers go to the bound fields in binding order; extra answers and extra fields are ignored.
  for (std::size_t i = 0; i < answer.texts.size() && i < valueTexts.size(); ++i)
    *valueTexts[i].second = answer.texts[i];
  for (std::size_t i = 0; i < answer.numbers.size() && i < valueNumbers.size(); ++i)
    *valueNumbers[i].second = answer.numbers[i];
  // Only a dialog answered from the test's queue is recorded for replay. Rejected or unanswered
  // ones have already returned false.
  dialog_replay::RecordConfirmed(bound);
  return true;
}

int FakeDialogs::AskYesNoCancel(const AnsiString& text) {
  shown.push_back("YesNoCancel " + text);
  // With nothing queued, the answer is -1.
  int answer = -1;
  Take(yesNoCancelAnswers, answer);
  return answer;
}

bool FakeDialogs::AskYesNo(const AnsiString& text, DefaultButton byDefault) {
  shown.push_back((byDefault == DefaultButton::No ? "YesNo [No] " : "YesNo ") + text);
  bool answer = false;
  Take(yesNoAnswers, answer);
  return answer;
}

AnsiString FakeDialogs::SymbolRun(const AnsiString& proposedName) {
  shown.push_back("Symbol " + proposedName + ": " + Joined(listItems));
  return NextText();
}

bool FakeDialogs::ShowConfigure(bool defaults) {
  shown.push_back(std::string("Configure ") + (defaults ? "1" : "0"));
  // Defaults to true, so a configure dialog with nothing queued reports itself cancelled.
  bool cancelled = true;
  Take(confirmAnswers, cancelled);
  return cancelled;
}

void FakeDialogs::ShowPrint(int mode, double x1, double y1, double x2, double y2) {
  shown.push_back("Print " + std::to_string(mode) + " " + std::to_string(x1) + " " +
                  std::to_string(y1) + " " + std::to_string(x2) + " " + std::to_string(y2));
}

int FakeDialogs::AskSeamAllowance(double& distance, bool inches) {
  shown.push_back(std::string("SeamAllowance ") + (inches ? "1" : "0"));
  ValueAnswer values;
  int answer = 0;
  Take(seamAllowanceAnswers, answer);
  // A value answer is taken only for a nonzero choice, so a zero choice leaves the value queue for
  // the next dialog.
  if (answer != 0 && Take(valueAnswers, values) && !values.numbers.empty())
    distance = values.numbers[0];
  return answer;
}

AnsiString FakeDialogs::AskFont(const AnsiString& currentName) {
  shown.push_back("Font " + currentName);
  return NextText();
}

bool FakeDialogs::AskPleat(double& depth) {
  shown.push_back("Pleat");
  offeredNumbers = {depth};
  ValueAnswer answer;
  if (!Take(valueAnswers, answer) || !answer.accept) return false;
  if (!answer.numbers.empty()) depth = answer.numbers[0];
  return true;
}

bool FakeDialogs::AskResizeMacro() {
  shown.push_back("ResizeMacro");
  return NextConfirm();
}

bool FakeDialogs::AskInsert(InsertDataType& data) {
  shown.push_back("Insert");
  InsertAnswer answer;
  // With no insert answer queued, the dialog falls back to a plain confirm and leaves data
  // unchanged.
  if (!Take(insertAnswers, answer)) return NextConfirm();
  // As the insert form does on OK, and its caller with the chosen name.
  data.Kind = answer.kind;
  data.Name = answer.name;
  data.Objects = answer.objects;
  data.OffsetX = answer.offsetX;
  data.OffsetY = answer.offsetY;
  // The chosen name is also stored on the system object when one is installed.
  if (SystemObject != nullptr) SystemObject->InsertSymbolName = answer.name;
  return true;
}

DrawColor FakeDialogs::AskColor(const DrawColor& current, bool offerLayerColor) {
  shown.push_back(std::string("Color ") + (offerLayerColor ? "1" : "0"));
  DrawColor answer = current;
  Take(colorAnswers, answer);
  return answer;
}

PatternType FakeDialogs::AskFillPattern(const DrawColor& /*color*/, const PatternType& current) {
  shown.push_back("FillPattern " + current.Name());
  AnsiString name;
  // Shares textAnswers with NextText; an empty queue keeps the current pattern.
  return Take(textAnswers, name) ? PatternType(name) : current;
}

int FakeDialogs::AskLineStyle(const DrawColor& /*color*/, int currentStyle) {
  shown.push_back("LineStyle " + std::to_string(currentStyle));
  int answer = currentStyle;
  Take(listAnswers, answer);
  return answer;
}

AnsiString FakeDialogs::AskMeasurementTable(const AnsiString& tablePath) {
  shown.push_back("MeasurementTable " + tablePath);
  return NextText();
}

void FakeDialogs::ShowDigitizerButtons(bool& cancelled) {
  shown.push_back("DigitizerButtons");
  // An empty queue counts as a refusal and sets cancelled, as in EditGradingArrow below. A queued
  // true leaves cancelled as it was.
  if (!NextConfirm()) cancelled = true;
}

void FakeDialogs::ShowMarkerReport(int value) {
  shown.push_back("MarkerReport " + std::to_string(value));
}

void FakeDialogs::PrintMarkerReport(int value) {
  shown.push_back("PrintMarkerReport " + std::to_string(value));
}

void FakeDialogs::EditGradingArrow(bool& cancelled, PointClass* /*point*/) {
  shown.push_back("EditGradingArrow");
  if (!NextConfirm()) cancelled = true;
}

void FakeDialogs::OrderBegin(const AnsiString& title) {
  listTitle = title;
  listItems.clear();
}

bool FakeDialogs::OrderRun(std::vector<AnsiString>& items) {
  shown.push_back("Order " + listTitle + ": " + Joined(listItems));
  std::vector<AnsiString> order;
  // Without a queued order, the result is false and items stay untouched.
  if (!Take(orderAnswers, order)) return false;
  items = order;
  return true;
}

void FakeDialogs::PolyMenuOption(const AnsiString& word) {
  polyOptions.push_back(word);
  // Kept locally for tests and also passed on to the replay recorder.
  dialog_replay::PolyMenuOption(word);
}

}  // namespace testsupport
