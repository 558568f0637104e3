/*
 * Gathers indented, element-only XML in memory and writes it to the file once, on Close. Every
 * element writer goes through WriteLine, which indents by depth_ at two blanks a level and turns
 * each line feed into CR LF in bytes_. OpenElement and CloseElement move depth_ and must come in
 * pairs. Close hands bytes_ to WriteFileAtomically and keeps the result and errno.
 */
#include "foundation/xml_saver.h"

#include <cerrno>
#include <cmath>

#include "foundation/atomic_file.h"
#include "foundation/number_text.h"

namespace {

// Tolerant equality: the difference at most max(|a|, |b|) / 10^digits (0 digits
// meaning 10^13); when one side is exactly 0 the other must be below 1 / 10^digits.
bool XmlNearlyEqual(double a, double b, int digits) {
  // With 0 digits the scale is 10^13, so WriteNumber's test against 0 writes "0" for 5e-14 but not
  // for 2e-13.
  const double scale = std::pow(10.0, digits == 0 ? 13 : digits);
  if (a == 0.0) return std::fabs(b) < 1.0 / scale;
  if (b == 0.0) return std::fabs(a) < 1.0 / scale;
  return std::fabs(a - b) <= std::fmax(std::fabs(a), std::fabs(b)) / scale;
}

}  // namespace

XMLSaver::XMLSaver(const AnsiString& path) : path_(path) {}

XMLSaver::~XMLSaver() { Close(); }

void XMLSaver::WriteLine(const AnsiString& text) {
  if (depth_ > 0) bytes_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  // Lines end with CR LF: every line feed of the text is written as CR LF.
  for (char c : text) {
    if (c == '\n') bytes_.push_back('\r');
    bytes_.push_back(c);
  }
}

void XMLSaver::WriteElement(const AnsiString& name, const AnsiString& value) {
  WriteLine("<" + name + ">" + XmlEscape(value) + "</" + name + ">\n");
}

void XMLSaver::WriteNumber(const AnsiString& name, double number) {
  AnsiString text;
  if (XmlNearlyEqual(number, 0.0, 0))
    text = "0";
  else if (number < -10000)
    text = "-10000";
  else if (number > 10000)
    text = "10000";
  else
    text = GeneralNumberText(number);
  WriteElement(name, text);
}

void XMLSaver::OpenElement(const AnsiString& name) {
  WriteLine("<" + name + ">\n");
  ++depth_;
}

void XMLSaver::CloseElement(const AnsiString& name) {
  // Decreasing first puts the closing tag at its opening tag's indentation. After OpenElement("a")
  // the depth is 1, and here it returns to 0 before "</a>" is written.
  --depth_;
  WriteLine("</" + name + ">\n");
}

bool XMLSaver::Close() {
  if (!closed_) {
    closed_ = true;
    // closed_ is set before the write, so a later call or the destructor returns the first outcome
    // without writing again.
    written_ = WriteFileAtomically(path_, bytes_);
    if (!written_) error_ = errno;
  }
  return written_;
}

AnsiString XmlEscape(const AnsiString& text) {
  if (text.find_first_of("&<>") == AnsiString::npos) return text;
  AnsiString out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}
