#pragma once
// The text of a YAML node or key: eight bytes that hold a text of up to seven
// characters in place, and a longer one elsewhere. Nearly every key and value of a
// drawing fits in place; a longer one that the reader stores lies in the
// document's memory with nothing but its characters (its length is in the tag),
// and a long key is stored there once for the whole document.
//
// It reads like a constant std::string: it converts to std::string_view and to
// AnsiString, compares with either, and has the usual size(), data(), begin() and
// end(). A copy owns its characters.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory_resource>
#include <string_view>

#include "platform/ansi_string.h"

static_assert(std::endian::native == std::endian::little, "YAML texts keep their tag in the low byte");

class YamlText {
 public:
  static constexpr std::size_t kInPlace = 7;

  YamlText() noexcept = default;
  explicit YamlText(std::string_view text) { Assign(text); }
  YamlText(const YamlText& other) : YamlText(other.view()) {}
  YamlText(YamlText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[0] = 0;
  }
  YamlText& operator=(const YamlText& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }
  YamlText& operator=(YamlText&& other) noexcept;
  ~YamlText() { Clear(); }

  const char* data() const noexcept {
    const unsigned char tag = Tag();
    if (tag <= kInPlace) return reinterpret_cast<const char*>(bytes_ + 1);
    if (tag < kBorrowed) return static_cast<const char*>(Far());
    return static_cast<const FarBlock*>(Far())->Bytes();
  }
  std::size_t size() const noexcept {
    const unsigned char tag = Tag();
    if (tag < kBorrowed) return tag;
    return static_cast<const FarBlock*>(Far())->size;
  }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }
  char operator[](std::size_t i) const noexcept { return data()[i]; }

  std::string_view view() const noexcept { return std::string_view(data(), size()); }
  AnsiString str() const { return AnsiString(view()); }
  operator std::string_view() const noexcept { return view(); }
  operator AnsiString() const { return str(); }

  // The text becomes a copy of `text`, owned by this object.
  void Assign(std::string_view text) {
    if (text.size() <= kInPlace && Tag() != kOwned)
      AssignInPlace(text);
    else
      AssignFar(text);
  }
  // The text becomes a copy of `text`; a long one is put in `memory`, which must
  // outlive this object and never hand the block back (a document's arena).
  void AssignIn(std::string_view text, std::pmr::memory_resource& memory) {
    if (text.size() <= kInPlace && Tag() != kOwned)
      AssignInPlace(text);
    else
      AssignFarIn(text, memory);
  }
  // Adds `text` at the end, with room to grow, so that a text built line by line
  // costs time in proportion to its length.
  void Append(std::string_view text);
  // The empty text.
  void Clear() noexcept {
    if (Tag() == kOwned) FreeOwned();
    bytes_[0] = 0;
  }

  friend bool operator==(const YamlText& a, const YamlText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const YamlText& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  friend class YamlNode;     // keeps its containers in the tags above kOwned
  friend class YamlNodeMap;  // compares keys of one document by their bytes here
  friend class Yaml;         // makes the keys it reads

  // A long text: the header is followed by `capacity` bytes, `size` of them used.
  struct FarBlock {
    std::size_t size;
    std::size_t capacity;
    char* Bytes() noexcept { return reinterpret_cast<char*>(this + 1); }
    const char* Bytes() const noexcept { return reinterpret_cast<const char*>(this + 1); }
  };
  // The tag (the first byte): the length of a text in place (0 to kInPlace); the
  // length of a text of characters alone in memory that outlives it (up to 127);
  // or one of these, for a text with a FarBlock. The seven other bytes hold the
  // characters in place or the address.
  static constexpr unsigned char kBorrowed = 0x80;  // far block in memory that outlives the text
  static constexpr unsigned char kOwned = 0x81;     // far block from the heap, freed with the text

  unsigned char Tag() const noexcept { return bytes_[0]; }
  // All eight bytes: two texts of one document's reader are the same text exactly
  // when these are equal (short ones are in place with zeros after them, long
  // keys are stored once).
  std::uint64_t Word() const noexcept {
    std::uint64_t word;
    std::memcpy(&word, bytes_, sizeof word);
    return word;
  }
  void SetWord(std::uint64_t word) noexcept { std::memcpy(bytes_, &word, sizeof word); }
  // The word of a text of at most kInPlace characters.
  static std::uint64_t InPlaceWord(std::string_view text) noexcept {
    // Two loads that overlap in the middle cover every length from 2 to 7 without
    // a loop or a library call: the bytes they share are the same, so OR joins them.
    const std::size_t n = text.size();
    const char* const p = text.data();
    std::uint64_t chars = 0;
    if (n >= 4) {
      std::uint32_t head, tail;
      std::memcpy(&head, p, 4);
      std::memcpy(&tail, p + n - 4, 4);
      chars = head | (static_cast<std::uint64_t>(tail) << (8 * (n - 4)));
    } else if (n >= 2) {
      std::uint16_t head, tail;
      std::memcpy(&head, p, 2);
      std::memcpy(&tail, p + n - 2, 2);
      chars = head | (static_cast<std::uint64_t>(tail) << (8 * (n - 2)));
    } else if (n == 1) {
      chars = static_cast<unsigned char>(p[0]);
    }
    return n | (chars << 8);
  }
  const void* Far() const noexcept { return reinterpret_cast<const void*>(Word() >> 8); }
  FarBlock* FarBlockOf() const noexcept { return static_cast<FarBlock*>(const_cast<void*>(Far())); }
  void SetFar(const void* far, unsigned char tag) noexcept {
    SetWord((static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(far)) << 8) | tag);
  }
  static FarBlock* NewOwnedBlock(std::size_t capacity);
  void FreeOwned() noexcept;
  void AssignFar(std::string_view text);
  void AssignFarIn(std::string_view text, std::pmr::memory_resource& memory);
  // For a text of at most kInPlace characters, in place of one that owns no block.
  // The text may lie in this object: it is read whole before anything is written.
  void AssignInPlace(std::string_view text) noexcept { SetWord(InPlaceWord(text)); }

  unsigned char bytes_[8] = {};
};

static_assert(sizeof(YamlText) == 8, "a YAML text takes eight bytes");

std::ostream& operator<<(std::ostream& out, const YamlText& text);
