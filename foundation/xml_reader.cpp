#include "foundation/xml_reader.h"

#include "foundation/file_helpers.h"

namespace {

// Every run of carriage returns becomes one, and a carriage return before a line
// feed goes with it, so that CR LF files read like LF files.
AnsiString NormalisedLineEnds(const AnsiString& text) {
  AnsiString out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      while (i + 1 < text.size() && text[i + 1] == '\r') ++i;
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace

XMLReader::XMLReader(const AnsiString& path) {
  AnsiString text;
  if (!ReadFileBytes(path, text)) return;
  fileText_ = NormalisedLineEnds(text);
  loaded_ = true;
}

XMLReader::~XMLReader() = default;

void XMLReader::StartElement(const AnsiString& /*name*/) {}

void XMLReader::EndElement(const AnsiString& /*name*/, const AnsiString& /*text*/) {}

void XMLReader::PushElement(const AnsiString& name) {
  Elements.push_back(XMLStackElement{CurrentElementId, name, AnsiString()});
}

std::size_t XMLReader::FindFrom(const AnsiString& text, std::size_t start) const {
  if (start < 1) return 0;
  const auto found = fileText_.find(text, start - 1);
  return found == AnsiString::npos ? 0 : found + 1;
}

void XMLReader::AppendText(const AnsiString& piece) {
  if (!Elements.empty()) Elements.back().Text += piece;
}

void XMLReader::Parse() {
  if (!loaded_) return;
  // Positions count from 1; Piece(a, b) is the text from position a up to b, b excluded.
  auto piece = [this](std::size_t from, std::size_t to) {
    return fileText_.substr(from - 1, to - from);
  };
  const std::size_t end = fileText_.size() + 1;
  std::size_t p = 1;
  while (true) {
    const std::size_t lt = FindFrom("<", p);
    if (lt == 0) break;
    if (lt > p) AppendText(piece(p, lt));
    const std::size_t gt = FindFrom(">", lt);
    // A "<" with no ">" after it ends the scan: nothing after it can be a tag.
    if (gt == 0) break;

    if (lt + 1 < end && fileText_[lt] == '/') {
      const AnsiString name = piece(lt + 2, gt);
      if (!Elements.empty() && Elements.back().Name == name && name.find(' ') == AnsiString::npos) {
        const XMLStackElement element = Elements.back();
        Elements.pop_back();
        CurrentElementId = element.ParentId;
        EndElement(name, XmlUnescape(element.Text));
        p = gt + 1;
        continue;
      }
      // A closing tag that closes nothing is text, up to the next "<".
      const std::size_t next = FindFrom("<", lt + 1);
      if (next == 0) {
        AppendText("<");
        break;
      }
      AppendText(piece(lt, next));
      p = next;
      continue;
    }

    const AnsiString tag = piece(lt + 1, gt);
    if (tag.find(' ') == AnsiString::npos && FindFrom("</" + tag + ">", lt) != 0) {
      PushElement(tag);
      StartElement(tag);
      p = gt + 1;
      continue;
    }
    // Attributes, declarations, comments, self-closing and unclosed tags are text.
    const std::size_t next = FindFrom("<", lt + 1);
    if (next == 0) break;
    AppendText(piece(lt, next));
    p = next;
  }
}

AnsiString XmlUnescape(const AnsiString& text) {
  if (text.find('&') == AnsiString::npos) return text;
  AnsiString out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (text.compare(i, 4, "&lt;") == 0) {
        out.push_back('<');
        i += 3;
        continue;
      }
      if (text.compare(i, 4, "&gt;") == 0) {
        out.push_back('>');
        i += 3;
        continue;
      }
      if (text.compare(i, 5, "&amp;") == 0) {
        out.push_back('&');
        i += 4;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}
