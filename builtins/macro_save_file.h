#pragma once
// MacroSaveFile: the resize-macro writer. A resize macro ("mac") offers parts of
// the current drawing as options, a whole layer or the objects of one name on a
// layer, lets its user pick one in picture dialogs, asks for a percentage or a
// measurement, and recreates only the chosen option's objects, scaled about the
// lower left corner of their points and, with Align, moved to 0,0.
//
// It derives from the pattern-file writer and keeps its file layout up to main()
// and its text conventions (CR LF, six significant digits, the zero rule,
// escaping); it replaces the polyline statements and main(), and drops layer
// arguments and grading arrows from the object code, so the macro makes its
// objects on the layer current when it runs.
//
// Its input is the global MacroResizeInfo, which the Project Editor fills just
// before writing.
#include <set>

#include "builtins/save_file.h"
#include "model/lists.h"
#include "platform/ansi_string.h"

// One option of a resize macro.
struct MacroResizeDataType {
  AnsiString Title;       // name in the dialogs and in the editor's macro flow
  int Layer = 0;          // 0-23: the layer whose objects the option covers
  AnsiString OptionPict;  // full path of the option's picture; may be empty
  AnsiString ObjectName;  // empty for a whole-layer option, else the objects' name
};

// The options in dialog order; the list owns them.
using MacroResizeDataList = TIDoubleListImp<MacroResizeDataType>;

// Resize types: what the macro asks for and how it scales.
enum MacroResizeType {
  kResizeNone = 0,             // no input, no scaling
  kResizeProportional = 1,     // one percentage
  kResizeDisproportional = 2,  // a horizontal and a vertical percentage
  kResizeHorizontal = 3,       // the new width, both scales from it
  kResizeVertical = 4,         // the new height, both scales from it
  kResizeBoth = 5,             // new width and new height
};

struct MacroResizeInfoType {
  MacroResizeDataList Options;
  AnsiString Header;       // the macro's title: heading of the first dialog
  int ResizeType = kResizeNone;
  AnsiString HorzCaption;  // caption of the horizontal (or only) input
  AnsiString VertCaption;  // caption of the vertical input
  AnsiString HorzPict;     // picture of the horizontal input, without ".jpg"
  AnsiString VertPict;     // picture of the vertical input, without ".jpg"
  bool Align = false;      // move the recreated objects to 0,0
  // The picture files (the input pictures with ".jpg") that the user picked or
  // typed in the Project Editor since the program started: Create copies these
  // wherever they lie, and limits only paths that a project file named.
  std::set<AnsiString> ChosenPictures;

  // Deletes every option, empties the texts and forgets the chosen pictures;
  // type 0, no align.
  void Clear();
};

// The settings and options of the resize macro being made.
extern MacroResizeInfoType MacroResizeInfo;

class MacroSaveFile : public SaveFile {
 public:
  explicit MacroSaveFile(const AnsiString& path) : SaveFile(path) {}

  // The statements of one option inside main(): point box, input, conversion,
  // the owned objects with their resize and move lines, their groups.
  void WriteOptionBlock(const MacroResizeDataType& option, bool byObject);
  // Whether the object belongs to the option: by name and layer (byObject with
  // an object name), by layer (a whole-layer option), or, unless noGroupSearch,
  // as a group partner of an object that belongs so.
  bool OptionOwnsObject(const ObjectClass& object, const MacroResizeDataType& option, bool byObject,
                        bool noGroupSearch) const;

 protected:
  void WritePolyArgs(const ObjectClass& object, int variant) override;
  // The support functions, then main(); the view numbers are not used.
  void WriteMain(double originX, double originY, double scale) override;
  bool WritesLayers() const override { return false; }
  bool WritesArrows() const override { return false; }

 private:
  void WriteSupportFunctions();
  void WriteLayerBlock(const MacroResizeDataType& wholeLayer, int n, int wholeLayerCount);
  void WriteInput(const AnsiString& title);
};
