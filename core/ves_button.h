#pragma once
// TVesButton: the data of one tool button of the icon pane: the command (or macro
// file) it runs, the icon pages it is on, its accelerator key, its picture file and
// its place in a page's order. The widget that shows it belongs to the user
// interface, which derives from this record and loads the picture itself.
#include "core/command_enums.h"
#include "platform/ansi_string.h"

class TVesButton {
 public:
  TVesButton() = default;
  virtual ~TVesButton() = default;

  AnsiString Name;             // component name
  bool DefaultHide = false;    // hidden unless the user shows it
  int DefaultSortOrder = 0;    // place on its icon pages
  bool Hide = false;           // hidden now
  char AccelKey = 0;           // key offered to the running command; 0 none
  AnsiString Command;          // the command the button runs
  AnsiString HintLang;         // translated hint; empty unless the language file has one
  AnsiString Macro;            // macro file run through the command "Macro"
  IconListSet List;            // the icon pages the button is on
  AnsiString GlyphFile = "0";  // picture file; "0" for none
  int Tag = 0;
  int SortOrder = 0;           // working order of the page layout

  // "" or "0" stores "0". Otherwise the picture is loaded from the file: on success
  // the name is stored; on failure "0" is stored and the old picture stays.
  void SetGlyphFile(const AnsiString& file);
  void SetAccelKey(char key) { AccelKey = key; }
  void setSortOrder(int order) { DefaultSortOrder = order; }
  int getSortOrder() const { return DefaultSortOrder; }
  void SetIconList(IconListSet pages) { List = pages; }
  // Buttons keep nothing in the registry.
  void ReadRegInfo(const AnsiString& /*key*/) {}
  void WriteRegInfo(const AnsiString& /*key*/) {}
  void DeleteRegInfo(const AnsiString& /*key*/) {}

 protected:
  // Loads the button's picture; false when the file cannot be used. Here: true
  // when the file is a readable regular file. The widget loads the picture.
  virtual bool LoadGlyph(const AnsiString& file);
};
