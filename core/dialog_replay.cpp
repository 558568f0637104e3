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
  for (const auto& [label, text] : rows.texts) {
    std::optional<PassToFuncType> entry = MacroInputQueue.TakeFront();
    if (!entry) return true;
    *text = entry->Text;
  }
  for (const auto& [label, number] : rows.numbers) {
    std::optional<PassToFuncType> entry = MacroInputQueue.TakeFront();
    if (!entry) return true;
    *number = entry->X;
  }
  return true;
}

Answer FromRunFile(const ValueRows& rows) {
  if (!MacroInputQueue.Empty() || !RunYaml.NextDialogIs("Dialog")) return Answer::Ask;
  const pYamlNode data = RunYaml.NextDialogData();
  const YamlNodeVector* items =
      data && data->Kind() == YamlNode::Sequence ? &data->Items() : nullptr;
  std::vector<AnsiString> texts;
  std::vector<double> numbers;
  std::size_t next = 0;
  auto take = [&](const char* what) -> const YamlNode* {
    if (!items || next >= items->size()) {
      RunYaml.ReportFailure(AnsiString("the recorded dialog holds no value for ") + what);
      return nullptr;
    }
    return (*items)[next++].get();
  };
  for (std::size_t row = 0; row < kRows; ++row) {
    if (row < rows.texts.size()) {
      const YamlNode* item = take(rows.texts[row].first.c_str());
      if (!item) return Answer::Failed;
      texts.push_back(ValueText(item));
    }
    if (row < rows.numbers.size()) {
      const YamlNode* item = take(rows.numbers[row].first.c_str());
      if (!item) return Answer::Failed;
      double value = 0.0;
      if (!runYaml::ReadNumber(ValueText(item), value)) {
        RunYaml.ReportFailure("the recorded dialog value of " + rows.numbers[row].first +
                              " is not a number");
        return Answer::Failed;
      }
      numbers.push_back(value);
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) *rows.texts[i].second = texts[i];
  for (std::size_t i = 0; i < numbers.size(); ++i) *rows.numbers[i].second = numbers[i];
  return Answer::Answered;
}

void RecordConfirmed(const ValueRows& rows) {
  if (!SystemObject || !SystemObject->Recorder->IsRecording()) return;
  pYamlStringList data = NewYamlStringList();
  auto add = [&](const AnsiString& label, const AnsiString& value, const char* type) {
    pYamlStringList field = NewYamlStringList();
    field->AddKeyValue("Value", value);
    field->AddKeyValue("Lable", label);
    field->AddKeyValue("Type", type);
    data->AddSequenceList(field);
  };
  for (std::size_t row = 0; row < kRows; ++row) {
    if (row < rows.texts.size()) add(rows.texts[row].first, *rows.texts[row].second, "String");
    if (row < rows.numbers.size())
      add(rows.numbers[row].first, GeneralNumberText(*rows.numbers[row].second), "Double");
  }
  pYamlStringList record = NewYamlStringList();
  record->AddKeyValue("Type", "Dialog");
  record->AddKeyList("Data", data);
  SystemObject->Recorder->AddDialog(record);
}

void PolyMenuOption(const AnsiString& word) {
  if (PolyOptions) PolyOptions->ApplyMenuWord(word);
  if (!SystemObject) return;
  pYamlStringList value = NewYamlStringList();
  value->AddKeyValue("Option", word);
  SystemObject->Recorder->AddDialogBox("Poly", value);
}

}  // namespace dialog_replay
