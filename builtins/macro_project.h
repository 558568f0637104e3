#pragma once
// Project files of the Project Editor ("mif"): the settings of a resize macro
// and its options, kept beside the drawing from one opening of the editor to the
// next. Element-only XML without a root: the seven settings elements, then one
// "Item" element per option:
//
//   <Header>Coat</Header>            <Item>
//   <Align>1</Align>                   <Title>Bodice</Title>
//   <ResizeType>3</ResizeType>         <Layer>1</Layer>
//   <HorzCaption>..</HorzCaption>      <OptionPict>/pictures/bodice.jpg</OptionPict>
//   <VertCaption>..</VertCaption>      <ObjectName></ObjectName>
//   <HorzPict>..</HorzPict>          </Item>
//   <VertPict>..</VertPict>
//
// Texts are escaped ("<", ">", "&") so that they read back unchanged. The reader
// collects what the file says and checks it whole; the caller applies it only
// when the file was good, so a bad file changes nothing.
#include <memory>
#include <optional>
#include <vector>

#include "builtins/macro_save_file.h"
#include "foundation/xml_reader.h"
#include "foundation/xml_saver.h"
#include "platform/ansi_string.h"

// The editor's settings as a project file holds them.
struct MacroProjectSettings {
  AnsiString Header;
  bool Align = false;
  int ResizeType = kResizeNone;
  AnsiString HorzCaption;
  AnsiString VertCaption;
  AnsiString HorzPict;  // without extension
  AnsiString VertPict;  // without extension
};

class MacroProjectSave : public XMLSaver {
 public:
  // Keeps a copy of the settings; the option list must outlive the writer.
  MacroProjectSave(const AnsiString& path, const MacroProjectSettings& settings, const MacroResizeDataList& options);

  // Writes the settings and the options in list order and closes the file:
  // false, the file unchanged, when it could not be written.
  bool WriteDocument() override;

 private:
  MacroProjectSettings settings_;
  const MacroResizeDataList& options_;
};

// What a project file sets: each settings element that occurs (the last one of a
// name wins, wherever it stands) and the options in the order their "Item"
// elements close.
struct MacroProjectContents {
  std::optional<AnsiString> Header;
  std::optional<bool> Align;
  std::optional<int> ResizeType;
  std::optional<AnsiString> HorzCaption;
  std::optional<AnsiString> VertCaption;
  std::optional<AnsiString> HorzPict;
  std::optional<AnsiString> VertPict;
  std::vector<std::unique_ptr<MacroResizeDataType>> Options;
};

class MacroProjectLoad : public XMLReader {
 public:
  explicit MacroProjectLoad(const AnsiString& path) : XMLReader(path) {}

  // "Item" opens a new option (dropping one still open).
  void StartElement(const AnsiString& name) override;
  // Settings elements act anywhere; option fields and "Item" only inside an
  // "Item". An "Align" that is no whole number, a "ResizeType" that is none of
  // 0-5, a "Layer" that is none of 0-23, or a text holding a NUL makes the file
  // bad (the first such value is kept in Error).
  void EndElement(const AnsiString& name, const AnsiString& text) override;

  MacroProjectContents Contents;
  std::unique_ptr<MacroResizeDataType> CurrentOption;  // none outside an "Item"
  AnsiString Error;
};

// Reads a project file. False with a message, and `contents` untouched, when the
// file cannot be read or holds a bad value.
bool ReadMacroProject(const AnsiString& path, MacroProjectContents& contents, AnsiString& message);
