#include "foundation/xml_reader.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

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


// Hashes of every piece of a text in constant time each, from the hashes of its
// beginnings: two polynomial hashes modulo primes below 2^31, so that every
// product fits in 64 bits.
class TextHashes {
 public:
  explicit TextHashes(std::string_view text) {
    for (Table& t : tables_) {
      t.prefix.resize(text.size() + 1);
      t.power.resize(text.size() + 1);
      t.prefix[0] = 0;
      t.power[0] = 1;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint64_t c = static_cast<unsigned char>(text[i]) + 1u;
        t.prefix[i + 1] = static_cast<std::uint32_t>((t.prefix[i] * t.base + c) % t.modulus);
        t.power[i + 1] = static_cast<std::uint32_t>(std::uint64_t{t.power[i]} * t.base % t.modulus);
      }
    }
  }

  // The hash of the text from `from` up to `to`, `to` excluded.
  std::uint64_t Of(std::size_t from, std::size_t to) const {
    std::uint64_t out = 0;
    for (const Table& t : tables_) {
      const std::uint64_t cut = std::uint64_t{t.prefix[from]} * t.power[to - from] % t.modulus;
      const std::uint64_t h = (t.prefix[to] + t.modulus - cut) % t.modulus;
      out = (out << 32) | h;
    }
    return out;
  }

 private:
  struct Table {
    std::uint64_t modulus;
    std::uint64_t base;
    std::vector<std::uint32_t> prefix;
    std::vector<std::uint32_t> power;
  };
  std::array<Table, 2> tables_{{{2147483647u, 257u, {}, {}}, {2147483629u, 263u, {}, {}}}};
};

// Where each closing tag of the text last stands. A closing tag "</name>" is a
// "</" whose name runs to the first ">" after it, so every one is met by
// following each "</" to its ">".
class ClosingTags {
 public:
  ClosingTags(std::string_view text, const TextHashes& hashes) : text_(text), hashes_(hashes) {
    std::size_t gt = 0;
    bool sought = false;
    for (std::size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at + 1)) {
      if (!sought || gt < at + 2) gt = text.find('>', at + 2);
      sought = true;
      if (gt == std::string_view::npos) break;
      last_[{hashes.Of(at + 2, gt), gt - at - 2}] = at;
    }
  }

  // Whether "</" + the text from `from` up to `to` + ">" stands at or after `start`.
  bool ClosedAtOrAfter(std::size_t from, std::size_t to, std::size_t start) const {
    const std::string_view name = text_.substr(from, to - from);
    const auto found = last_.find({hashes_.Of(from, to), name.size()});
    if (found == last_.end() || found->second < start) return false;
    if (text_.substr(found->second + 2, name.size()) == name) return true;
    // Two names of one hash: search.
    const AnsiString tag = "</" + AnsiString(name) + ">";
    return text_.find(tag, start) != std::string_view::npos;
  }

 private:
  std::string_view text_;
  const TextHashes& hashes_;
  std::map<std::pair<std::uint64_t, std::size_t>, std::size_t> last_;  // (hash, length) -> "</"
};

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
  // Positions here count from 0. Every search goes forward from where the last
  // one ended, and whether a tag is closed later is looked up, not searched for:
  // a file of many thousands of unclosed tags reads in time in proportion to its
  // size.
  const std::string_view text = fileText_;
  const TextHashes hashes(text);
  const ClosingTags closing(text, hashes);
  std::size_t gt = 0;     // the first ">" at or after the last "<" looked at
  std::size_t blank = 0;  // the first blank at or after the last tag's start
  bool sought = false;
  std::size_t p = 0;
  while (true) {
    const std::size_t lt = text.find('<', p);
    if (lt == std::string_view::npos) break;
    if (lt > p) AppendText(AnsiString(text.substr(p, lt - p)));
    if (!sought || gt < lt) gt = text.find('>', lt);
    if (!sought || blank < lt + 1) blank = text.find(' ', lt + 1);
    sought = true;
    // A "<" with no ">" after it ends the scan: nothing after it can be a tag.
    if (gt == std::string_view::npos) break;

    if (text[lt + 1] == '/') {
      const std::string_view name = text.substr(lt + 2, gt - lt - 2);
      if (!Elements.empty() && Elements.back().Name == name && name.find(' ') == std::string_view::npos) {
        const XMLStackElement element = Elements.back();
        Elements.pop_back();
        CurrentElementId = element.ParentId;
        EndElement(element.Name, XmlUnescape(element.Text));
        p = gt + 1;
        continue;
      }
      // A closing tag that closes nothing is text, up to the next "<".
      const std::size_t next = text.find('<', lt + 1);
      if (next == std::string_view::npos) {
        AppendText("<");
        break;
      }
      AppendText(AnsiString(text.substr(lt, next - lt)));
      p = next;
      continue;
    }

    const bool plain = blank == std::string_view::npos || blank >= gt;
    if (plain && closing.ClosedAtOrAfter(lt + 1, gt, lt)) {
      const AnsiString tag(text.substr(lt + 1, gt - lt - 1));
      PushElement(tag);
      StartElement(tag);
      p = gt + 1;
      continue;
    }
    // Attributes, declarations, comments, self-closing and unclosed tags are text.
    const std::size_t next = text.find('<', lt + 1);
    if (next == std::string_view::npos) break;
    AppendText(AnsiString(text.substr(lt, next - lt)));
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
