#pragma once
// SaveFile: the pattern-file writer. A pattern file ("ves") is a macro that
// rebuilds the current drawing when it runs: global declarations, one function
// per grouped object, group, named object and symbol, and a main() that calls
// them and then restores the 24 layers, the current style, the view and the
// marker settings. Every statement calls a built-in of the table, so the text
// written here and the built-ins' parameter lists are one file format.
//
// Text conventions: lines end with CR LF, and so does every line feed inside a
// text (the interpreter folds CR LF inside a string literal back to LF). Texts
// are written byte for byte between double quotes, with a backslash before each
// double quote and backslash. Doubles are written with six significant digits
// and '.' whatever the locale (PatternNumberText); where the format says so, by
// the zero rule (PatternZeroRuleText). Every line that carries a colour is
// written twice inside an `is_function("version") == 1` branch: packed integers
// first, colour names in the else branch.
//
// The file is built in memory and replaces the target only when it was written
// whole (WriteDrawing), so a failed save leaves the old file as it was.
//
// The resize-macro writer derives from this class: it replaces the four virtual
// operations and reuses the shared writing functions.
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/draw_color.h"
#include "platform/ansi_string.h"

class DrawingData;
class ObjectClass;
class SymbolClass;

// The bytes of a file being written. It grows through realloc, which gives a
// large block more pages where it lies instead of copying it to a new block.
class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  void Append(const char* bytes, std::size_t count) {
    if (count == 0) return;
    if (capacity_ - size_ < count) Grow(count);
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
  }
  FileBytes& operator+=(std::string_view text) {
    Append(text.data(), text.size());
    return *this;
  }
  FileBytes& operator+=(char c) {
    if (size_ == capacity_) Grow(1);
    data_[size_++] = c;
    return *this;
  }
  // Room for `count` more bytes at the end; Extend keeps those written there.
  char* Room(std::size_t count) {
    if (capacity_ - size_ < count) Grow(count);
    return data_ + size_;
  }
  // Keeps the bytes written from Room()'s pointer up to `end`.
  void Extend(const char* end) { size_ = static_cast<std::size_t>(end - data_); }
  std::string_view View() const { return {data_, size_}; }
  // Empties the buffer and gives its memory back.
  void Release();

 private:
  void Grow(std::size_t count);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// A double in general notation with six significant digits: fixed notation
// without trailing zeros (and without a point for whole numbers), exponent form
// ("1.25e+06", "1e-05") below 0.0001 and from 1000000 up in magnitude. Negative
// zero, and a value that is not finite (so that the file still runs), give 0.
AnsiString PatternNumberText(double value);
// PatternNumberText, but 0 for -0.001 < value < 0.001 (0.001 itself stays).
AnsiString PatternZeroRuleText(double value);

class SaveFile {
 public:
  // Nothing is opened yet: the file is written by WriteDrawing.
  explicit SaveFile(const AnsiString& path);
  virtual ~SaveFile();
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Writes the whole file for the current drawing, main() last (through the
  // virtual WriteMain). True when the target now holds it; false, with Message()
  // set and the target untouched, when there is no current drawing or the file
  // could not be written.
  bool WriteDrawing(double originX, double originY, double scale);
  // Why the last WriteDrawing failed; empty after a success.
  const AnsiString& Message() const { return message_; }
  // The names of the symbols that inserts show but the library does not hold,
  // once each, in the order met. Such inserts are written without loading their
  // symbol, so the file still runs; the caller tells the user.
  const std::vector<AnsiString>& MissingSymbols() const { return missingSymbols_; }

  // ---- Shared writing functions (the derived writer uses them too) ----
  // The code that recreates one object: newobject in both version branches,
  // its points with arrows, names and notches, plaid points, name and fill
  // picture. A point without a type letter is made by insert_point and placed
  // by set_x and set_y (addpoint gives every point a letter); a notch kind
  // outside 1-5 is written as none. Objects of unknown type letters write nothing.
  void WriteObject(const ObjectClass& object);
  // The body of the group function of the group whose first member this is;
  // nothing for an object that is not the first member of a listed group.
  void WriteGroupFunctionBody(const ObjectClass& firstMember);
  // "LoadSymbol" + position from 1 in the library + "()"; "LoadSymbolNotFound()"
  // for a symbol that is not in the library, or none.
  AnsiString SymbolFunctionName(const SymbolClass* symbol) const;
  // The calls of every symbol function in main(), the library's last symbol first.
  void WriteSymbolCalls();
  // "LoadGroup" + n + "()" for the group of that id: the groups that the file
  // makes are numbered from 1 in the order main() makes them, the group table's
  // last first.
  AnsiString GroupFunctionName(int id) const;
  // The packed integer (asName false: negative for a use-layer colour, 16777216
  // for the use-layer colour without red, green and blue), or the quoted colour
  // name (asName true): "BLACK" for black, "USELAYERCOLOR" for use-layer and
  // other unnamed colours. Black is never written as the use-layer colour.
  void WriteColour(const DrawColor& colour, bool asName);
  // One piece of the branch on is_function("version"), chosen by the argument:
  // 0 writes its opening "if", 1 its "else", 2 its closing brace; any other
  // value writes nothing.
  void WriteVersionBranch(int part);
  // The lines of layer 0-23 (set_layer, and set_layer_cutratio / lock_layer
  // where the layer needs them); colourAsName tells the branch (1: the else one).
  void WriteLayer(int layer, bool colourAsName);
  // Writes the text unchanged, without quotes (each line feed as CR LF).
  void WriteText(const AnsiString& text);
  // A backslash before every double quote and every backslash.
  static AnsiString EscapeText(const AnsiString& text);
  // The program's file version, four numbers joined by points.
  static AnsiString ProgramVersionText();

 protected:
  // ---- The four virtual operations (and the destructor) ----
  // The rest of the newobject statement of a polyline or marker piece, from its
  // arguments to the closing ");" and line end, for variant 0 (packed colours)
  // or 1 (colour names).
  virtual void WritePolyArgs(const ObjectClass& object, int variant);
  // main(): symbols, objects, groups, layers, style, grid, view, marker area.
  virtual void WriteMain(double originX, double originY, double scale);
  // Whether object lines carry the layer (and, for texts, fill and line style).
  virtual bool WritesLayers() const { return true; }
  // Whether grading arrows are written.
  virtual bool WritesArrows() const { return true; }

  // The drawing being written (the current drawing outside WriteDrawing).
  const DrawingData& Drawing() const;
  // Writes the text and a line end.
  void WriteLine(const AnsiString& text);
  // Whether the object belongs to a group of the group table (an object whose
  // group id names no table entry is written as ungrouped).
  bool IsGrouped(const ObjectClass& object) const;
  // The object's position among all grouped objects, group by group in table
  // order, within a group in list order.
  int GroupedObjectIndex(const ObjectClass& object) const;

 private:
  void WriteGroupedObjectFunctions();
  void WriteGroupFunctions();
  void WriteNamedObjectFunctions();
  void WriteSymbolFunctions();
  void WriteNewObjectLine(const ObjectClass& object, int variant);
  void WritePoints(const ObjectClass& object);
  void IndexGroupedObjects();

  AnsiString path_;
  AnsiString message_;
  FileBytes bytes_;
  const DrawingData* drawing_ = nullptr;
  std::unordered_map<const ObjectClass*, int> groupIndex_;
  std::vector<int> writtenGroups_;  // ids of the groups the file makes, in table order
  std::vector<AnsiString> missingSymbols_;
};

// The save road's pattern-file writer: writes the current drawing to `path`
// with the given view. False with a message when the file could not be written
// (the old file stays whole). A save that had to leave out missing symbols
// succeeds and tells the user which ones.
bool WritePatternFile(const AnsiString& path, double viewOriginX, double viewOriginY, double viewScale,
                      AnsiString& message);
