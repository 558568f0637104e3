#include "platform/text_encoding.h"

#include <array>
#include <cstdint>

namespace {

// Unicode code points of the bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePointOf(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char AnsiByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char c : ansi) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// The character whose UTF-8 sequence starts at `at`: its code point and length.
// Length 0 for a byte that starts no whole, well-formed sequence.
struct Decoded {
  char32_t cp = 0;
  std::size_t length = 0;
};

Decoded DecodeAt(std::string_view utf8, std::size_t at) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  std::size_t extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return {};
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    if (at + k >= utf8.size() || (static_cast<unsigned char>(utf8[at + k]) & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
  }
  return {cp, extra + 1};
}

// A sequence in its one valid form: shortest, no surrogate, within Unicode. Only
// that form is written again the same by AppendUtf8 (an overlong "/" is no slash).
bool Canonical(const Decoded& d) {
  const std::size_t shortest = d.cp < 0x80 ? 1 : d.cp < 0x800 ? 2 : d.cp < 0x10000 ? 3 : 4;
  return d.length == shortest && !(d.cp >= 0xD800 && d.cp <= 0xDFFF) && d.cp <= 0x10FFFF;
}

// The Windows-1252 byte of a code point, when the code page holds it.
bool HeldByte(char32_t cp, char& byte) {
  byte = AnsiByteOf(cp);
  return byte != '?' || cp == U'?';
}

}  // namespace

AnsiString Utf8ToAnsi(std::string_view utf8) {
  AnsiString out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const Decoded d = DecodeAt(utf8, i);
    if (d.length == 0) {
      out += '?';
      ++i;
      continue;
    }
    out += AnsiByteOf(d.cp);
    i += d.length;
  }
  return out;
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t bytes) {
  std::size_t end = 0;
  while (end < utf8.size()) {
    const Decoded d = DecodeAt(utf8, end);
    const std::size_t length = d.length > 0 && Canonical(d) ? d.length : 1;
    if (end + length > bytes) break;
    end += length;
  }
  return utf8.substr(0, end);
}

AnsiString NameFromUtf8(std::string_view utf8) {
  AnsiString out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const Decoded d = DecodeAt(utf8, i);
    char byte = 0;
    if (d.length > 0 && Canonical(d) && d.cp != 0x81 && HeldByte(d.cp, byte)) {
      out += byte;
      i += d.length;
      continue;
    }
    // Every byte of a character the code page lacks; one byte of anything else
    // (the bytes after it are kept in their turn).
    const std::size_t end = i + (d.length > 0 && Canonical(d) ? d.length : 1);
    for (; i < end; ++i) {
      out += kKeptByteMark;
      out += utf8[i];
    }
  }
  return out;
}

std::string NameToUtf8(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == kKeptByteMark && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80) {
      out += name[++i];
      continue;
    }
    AppendUtf8(out, CodePointOf(static_cast<unsigned char>(name[i])));
  }
  return out;
}
