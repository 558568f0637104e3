#pragma once
// Writes indented, element-only XML: two blanks per level of nesting, one element
// per line, lines ended by CR LF. Element values have "&", "<" and ">" escaped so
// that XMLReader gives them back unchanged.
//
// The lines are gathered in memory and the file is replaced in one step when the
// writer is closed, so a failed write never leaves a half-written file behind.
#include "platform/ansi_string.h"

class XMLSaver {
 public:
  explicit XMLSaver(const AnsiString& path);
  // Closes the writer when Close was not called (the outcome is then lost).
  virtual ~XMLSaver();
  XMLSaver(const XMLSaver&) = delete;
  XMLSaver& operator=(const XMLSaver&) = delete;

  // Writes the whole document; done by the subclass.
  virtual bool WriteDocument() = 0;

  // Two blanks per level, then the text, which carries its own line feed.
  void WriteLine(const AnsiString& text);
  // "<name>value</name>" with the value escaped.
  void WriteElement(const AnsiString& name, const AnsiString& value);
  // WriteElement with "0" for a negligible number (below 1e-13 in magnitude),
  // "-10000" below -10000, "10000" above 10000, else the number's decimal text.
  void WriteNumber(const AnsiString& name, double number);
  // "<name>", then one level deeper.
  void OpenElement(const AnsiString& name);
  // One level up, then "</name>".
  void CloseElement(const AnsiString& name);

  // Writes the gathered lines to the file. True when the file now holds them;
  // false (the file unchanged) when it could not be written. Later calls give
  // the first outcome again.
  bool Close();
  // Why Close failed: the errno its write left (atomic_file.h); 0 before a failure.
  int Error() const { return error_; }

  int Depth() const { return depth_; }
  const AnsiString& Path() const { return path_; }

 private:
  AnsiString path_;
  AnsiString bytes_;
  int depth_ = 0;
  bool closed_ = false;
  bool written_ = false;
  int error_ = 0;
};

// "&", "<" and ">" as "&amp;", "&lt;" and "&gt;".
AnsiString XmlEscape(const AnsiString& text);
