#pragma once
// A small event reader for the program's element-only XML: it scans a file for
// elements and hands each element's name and text to its subclass. There are no
// attributes, declarations, comments or character references; markup that is not a
// plain element with a matching closing tag is kept as text of the element around it.
// Texts come back raw (entity references as they stand), with CR LF line ends as a
// line feed.
#include <cstddef>
#include <vector>

#include "platform/ansi_string.h"

struct XMLStackElement {
  int ParentId = 0;
  AnsiString Name;
  AnsiString Text;  // everything met directly inside the element so far, raw
};

class XMLReader {
 public:
  // Reads the whole file; a file that cannot be read leaves the reader unloaded,
  // and Parse then reports nothing.
  explicit XMLReader(const AnsiString& path);
  virtual ~XMLReader();
  XMLReader(const XMLReader&) = delete;
  XMLReader& operator=(const XMLReader&) = delete;

  // Scans the text and calls StartElement and EndElement in document order.
  virtual void Parse();
  virtual void StartElement(const AnsiString& name);
  // `text` is everything directly inside the element, its children's markup left out.
  virtual void EndElement(const AnsiString& name, const AnsiString& text);
  virtual void PushElement(const AnsiString& name);

  // Position (from 1) of the first occurrence of `text` at or after `start`;
  // 0 when there is none or `start` is below 1.
  std::size_t FindFrom(const AnsiString& text, std::size_t start) const;

  bool Loaded() const { return loaded_; }
  const AnsiString& FileText() const { return fileText_; }

 protected:
  std::vector<XMLStackElement> Elements;  // the open elements, innermost last
  int CurrentElementId = 0;

 private:
  void AppendText(const AnsiString& piece);

  AnsiString fileText_;
  bool loaded_ = false;
};
