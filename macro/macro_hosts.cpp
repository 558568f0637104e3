#include "macro/macro_hosts.h"

#include <string>

bool PlovisMode = false;
bool MacroTestMode = false;
bool MacroReplayMode = false;
std::vector<int> RecordedMacroStyles;
std::vector<std::vector<double>> RecordedMacroMeasures;

std::size_t PictBlockListType::Count() const {
  std::size_t count = 0;
  for (auto it = begin(); it != end(); ++it) ++count;
  return count;
}

MacroAutoRunGraphics::~MacroAutoRunGraphics() {
  RecordedMacroStyles.clear();
  // Rows this run did not use belong to no later run either.
  RecordedMacroMeasures.clear();
}

void MacroAutoRunGraphics::ShowText(const AnsiString& text) {
  if (TextLog != nullptr) TextLog->push_back(text);
}

int MacroAutoRunGraphics::GetPictResult() {
  if (NextRecordedStyle < 0 || static_cast<std::size_t>(NextRecordedStyle) >= RecordedMacroStyles.size()) {
    throw ParserException("No recorded \"Macro Style\" answer " + std::to_string(NextRecordedStyle) +
                          " for get_pict_result");
  }
  return RecordedMacroStyles[static_cast<std::size_t>(NextRecordedStyle++)];
}

void MacroAutoRunGraphics::AddPictureInput(const AnsiString& label, const pGenericVar& variable, double value,
                                           const AnsiString& picture) {
  auto item = std::make_unique<PictureData>();
  item->Variable = variable;
  item->Value = value;
  item->Picture = picture;
  item->Label = label;
  Items.Append(std::move(item));
}

bool MacroAutoRunGraphics::RunPictureInput() {
  if (RecordedMacroMeasures.empty()) return true;
  const std::vector<double> row = RecordedMacroMeasures.front();
  const std::size_t count = Items.Count();
  if (row.size() < count) {
    throw ParserException("The recorded \"Macro Measure\" row has " + std::to_string(row.size()) +
                          " values for " + std::to_string(count) + " picture inputs");
  }
  std::size_t i = 0;
  for (PictureData* item : Items) {
    if (item->Variable) item->Variable->AssignNumber(row[i]);
    ++i;
  }
  RecordedMacroMeasures.erase(RecordedMacroMeasures.begin());
  Items.Flush(true);
  return true;
}
