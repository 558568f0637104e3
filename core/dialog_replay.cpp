/*
 * Fills a value dialog's bound rows unseen, from queued macro input or from the run file's next
 * recorded dialog, and records a confirmed dialog so a replay can fill it again. FromRunFile steps
 * aside while any macro input waits, so the queue takes precedence. The rows write straight into
 * the caller's variables through their pointers. POLY option words go through the same recorder.
 */
#include "core/dialog_replay.h"

#include <algorithm>
#include <string>

#include "core/macro_input.h"
#include "core/poly_options.h"
#include "core/run_yaml.h"
#include "core/system_abstract.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"

namespace dialog_replay {

namespace {

// Rows past the tenth are neither filled from a run file nor recorded; FromMacroQueue ignores this
// limit.
constexpr std::size_t kRows = 10;

AnsiString ValueText(const YamlNode* item) {
  if (!item || item->Kind() != YamlNode::Map) return AnsiString();
  const pYamlNode* value = item->Children().Find("Value");
  if (!value || !*value || (*value)->Kind() != YamlNode::Scalar) return AnsiString();
  return (*value)->Text().str();
}

}  // namespace

bool FromMacroQueue(const ValueRows& rows) {
  if (MacroInputQueue.Empty()) return false;
  for (const ValueRow& row : rows) {
    std::optional<PassToFuncType> entry = MacroInputQueue.TakeFront();
    // The queue ran dry: rows not yet reached keep their values, yet the dialog still counts as
    // confirmed.
    if (!entry) return true;
    if (row.text) *row.text = entry->Text;
    if (row.number) *row.number = entry->X;
  }
  return true;
}

Answer FromRunFile(const ValueRows& rows) {
  if (!MacroInputQueue.Empty() || !RunYaml.NextDialogIs("Dialog")) return Answer::Ask;
  const pYamlNode data = RunYaml.NextDialogData();
  const YamlNodeVector* items =
      data && data->Kind() == YamlNode::Sequence ? &data->Items() : nullptr;
  // Every value is read before any row changes: a record that does not fit
  // leaves the dialog's variables as they were.
  std::vector<AnsiString> texts(rows.size());
  std::vector<double> numbers(rows.size());
  // Rows beyond the tenth take nothing from the record, and values beyond the last row are never
  // read.
  const std::size_t count = std::min(rows.size(), kRows);
  for (std::size_t i = 0; i < count; ++i) {
    const ValueRow& row = rows[i];
    if (!items || i >= items->size()) {
      RunYaml.ReportFailure("the recorded dialog holds no value for " + row.label);
      return Answer::Failed;
    }
    const AnsiString text = ValueText((*items)[i].get());
    if (row.number && !runYaml::ReadNumber(text, numbers[i])) {
      RunYaml.ReportFailure("the recorded dialog value of " + row.label + " is not a number");
      return Answer::Failed;
    }
    texts[i] = text;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (rows[i].text) *rows[i].text = texts[i];
    if (rows[i].number) *rows[i].number = numbers[i];
  }
  return Answer::Answered;
}

void RecordConfirmed(const ValueRows& rows) {
  if (!SystemObject || !SystemObject->Recorder->IsRecording()) return;
  pYamlStringList data = NewYamlStringList();
  const std::size_t count = std::min(rows.size(), kRows);
  for (std::size_t i = 0; i < count; ++i) {
    const ValueRow& row = rows[i];
    pYamlStringList field = NewYamlStringList();
    // A row bound to both a number and a text records only the number, through LogNumberText, and
    // is typed Double.
    if (row.number)
      field->AddKeyValue("Value", LogNumberText(*row.number));
    else
      field->AddKeyValue("Value", row.text ? *row.text : AnsiString());
    // "Lable" is the key of the record layout ValueRows describes; FromRunFile reads back only
    // "Value".
    field->AddKeyValue("Lable", row.label);
    field->AddKeyValue("Type", row.number ? "Double" : "String");
    data->AddSequenceList(field);
  }
  pYamlStringList record = NewYamlStringList();
  record->AddKeyValue("Type", "Dialog");
  record->AddKeyList("Data", data);
  SystemObject->Recorder->AddDialog(record);
}

// The option state changes only when one exists, but the word is recorded whenever a system object
// exists, without RecordConfirmed's IsRecording check.
void PolyMenuOption(const AnsiString& word) {
  if (PolyOptions) PolyOptions->ApplyMenuWord(word);
  if (!SystemObject) return;
  pYamlStringList value = NewYamlStringList();
  value->AddKeyValue("Option", word);
  SystemObject->Recorder->AddDialogBox("Poly", value);
}

}  // namespace dialog_replay
