/*
 * Writes and reads the Project Editor's project file. MacroProjectSave emits the seven settings
 * and then one "Item" per option through XMLSaver's element calls. During Parse, XMLReader calls
 * MacroProjectLoad's StartElement and EndElement. These gather settings into Contents and build
 * the open option in CurrentOption. ReadMacroProject hands Contents to the caller only when no
 * Error was recorded, so a half-read file never reaches it.
 */
#include "builtins/macro_project.h"

#include <charconv>

#include "model/layer.h"

namespace {

// A whole number written as the text, nothing else in it (no blanks).
bool WholeNumber(const AnsiString& text, int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a leading '-' but not a '+', so a single '+' is skipped first. "+12" gives
  // 12, "12 " fails because ptr stops at the blank, and a number too large for int fails because
  // ec is then result_out_of_range.
  if (first != last && *first == '+') ++first;
  const auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() && result.ptr == last && first != last;
}

}  // namespace

MacroProjectSave::MacroProjectSave(const AnsiString& path, const MacroProjectSettings& settings,
                                   const MacroResizeDataList& options)
    : XMLSaver(path), settings_(settings), options_(options) {}

bool MacroProjectSave::WriteDocument() {
  WriteElement("Header", settings_.Header);
  WriteNumber("Align", settings_.Align ? 1 : 0);
  WriteNumber("ResizeType", settings_.ResizeType);
  WriteElement("HorzCaption", settings_.HorzCaption);
  WriteElement("VertCaption", settings_.VertCaption);
  WriteElement("HorzPict", settings_.HorzPict);
  WriteElement("VertPict", settings_.VertPict);
  for (const MacroResizeDataType* option : options_) {
    OpenElement("Item");
    WriteElement("Title", option->Title);
    WriteNumber("Layer", option->Layer);
    WriteElement("OptionPict", option->OptionPict);
    WriteElement("ObjectName", option->ObjectName);
    CloseElement("Item");
  }
  return Close();
}

void MacroProjectLoad::StartElement(const AnsiString& name) {
  // Replacing an option that is still open drops it, so an "Item" that never closed does not reach
  // Contents.
  if (name == "Item") CurrentOption = std::make_unique<MacroResizeDataType>();
}

void MacroProjectLoad::EndElement(const AnsiString& name, const AnsiString& text) {
  const auto bad = [&] {
    // Only the first bad value is kept, so the message names the earliest problem in the file.
    if (Error.empty()) Error = name + " \"" + text + "\"";
  };
  // A NUL would end the text of the macro made from the project.
  if (text.find('\0') != AnsiString::npos) {
    if (Error.empty()) Error = name + " holds a NUL character";
    return;
  }
  int number = 0;
  if (name == "Header") {
    Contents.Header = text;
  } else if (name == "Align") {
    if (WholeNumber(text, number)) Contents.Align = number != 0;
    else bad();
  } else if (name == "ResizeType") {
    // The range is kResizeNone to kResizeBoth, 0 to 5: "6" or "x" makes the file bad.
    if (WholeNumber(text, number) && number >= kResizeNone && number <= kResizeBoth) Contents.ResizeType = number;
    else bad();
  } else if (name == "HorzCaption") {
    Contents.HorzCaption = text;
  } else if (name == "VertCaption") {
    Contents.VertCaption = text;
  } else if (name == "HorzPict") {
    Contents.HorzPict = text;
  } else if (name == "VertPict") {
    Contents.VertPict = text;
  } else if (CurrentOption == nullptr) {
    return;
  } else if (name == "Item") {
    // Moving leaves CurrentOption null, so option fields after this close are ignored until the
    // next "Item" opens.
    Contents.Options.push_back(std::move(CurrentOption));
  } else if (name == "Title") {
    CurrentOption->Title = text;
  } else if (name == "Layer") {
    // Layer must be 0 to kLayerCount - 1; "24" or "-1" makes the file bad.
    if (WholeNumber(text, number) && number >= 0 && number < kLayerCount) CurrentOption->Layer = number;
    else bad();
  } else if (name == "OptionPict") {
    CurrentOption->OptionPict = text;
  } else if (name == "ObjectName") {
    CurrentOption->ObjectName = text;
  }
}

bool ReadMacroProject(const AnsiString& path, MacroProjectContents& contents, AnsiString& message) {
  MacroProjectLoad reader(path);
  if (!reader.Loaded()) {
    message = "Can not read file " + path;
    return false;
  }
  reader.Parse();
  if (!reader.Error.empty()) {
    message = "Bad project file " + path + ": " + reader.Error;
    return false;
  }
  // Contents is moved out only after a clean parse, so `contents` is untouched on every false
  // return.
  contents = std::move(reader.Contents);
  return true;
}
