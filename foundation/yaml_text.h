#pragma once
// The text of a YAML node or key: twelve bytes that hold a text of up to eleven
// characters in place, and a longer one in a block elsewhere. Nearly every key and
// value of a drawing fits in place, so a document needs no memory for its texts
// beyond its nodes and entries.
//
// It reads like a constant std::string: it converts to std::string_view and to
// AnsiString, compares with either, and has the usual size(), data(), begin() and
// end(). A copy owns its characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory_resource>
#include <string_view>

#include "platform/ansi_string.h"

class YamlText {
 public:
  static constexpr std::size_t kInPlace = 11;

  YamlText() noexcept = default;
  explicit YamlText(std::string_view text) { Assign(text); }
  YamlText(const YamlText& other) : YamlText(other.view()) {}
  YamlText(YamlText&& other) noexcept : tag_(other.tag_) {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.tag_ = 0;
  }
  YamlText& operator=(const YamlText& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }
  YamlText& operator=(YamlText&& other) noexcept;
  ~YamlText() { Clear(); }

  const char* data() const noexcept { return tag_ <= kInPlace ? bytes_ : Far()->Bytes(); }
  std::size_t size() const noexcept { return tag_ <= kInPlace ? tag_ : Far()->size; }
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
    if (text.size() <= kInPlace && tag_ != kOwned)
      AssignInPlace(text);
    else
      AssignFar(text);
  }
  // The text becomes a copy of `text`; a long one is put in `memory`, which must
  // outlive this object and never hand the block back (a document's arena).
  void AssignIn(std::string_view text, std::pmr::memory_resource& memory) {
    if (text.size() <= kInPlace && tag_ != kOwned)
      AssignInPlace(text);
    else
      AssignFarIn(text, memory);
  }
  // Adds `text` at the end, with room to grow, so that a text built line by line
  // costs time in proportion to its length.
  void Append(std::string_view text);
  // The empty text.
  void Clear() noexcept {
    if (tag_ == kOwned) FreeOwned();
    tag_ = 0;
  }

  friend bool operator==(const YamlText& a, const YamlText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const YamlText& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  friend class YamlNode;  // keeps a link in the text of a node being freed

  // A long text: the header is followed by `capacity` bytes, `size` of them used.
  struct FarBlock {
    std::size_t size;
    std::size_t capacity;
    char* Bytes() noexcept { return reinterpret_cast<char*>(this + 1); }
  };
  // The tag: the length of a text in place, or one of these.
  static constexpr unsigned char kBorrowed = 0x80;  // far block in memory that outlives the text
  static constexpr unsigned char kOwned = 0x81;     // far block from the heap, freed with the text
  static constexpr std::size_t kFarAt = 3;          // where the block's address lies in bytes_

  FarBlock* Far() const noexcept {
    FarBlock* far;
    std::memcpy(&far, bytes_ + kFarAt, sizeof far);
    return far;
  }
  void SetFar(FarBlock* far, unsigned char tag) noexcept {
    tag_ = tag;
    std::memcpy(bytes_ + kFarAt, &far, sizeof far);
  }
  static FarBlock* NewOwnedBlock(std::size_t capacity);
  void FreeOwned() noexcept;
  void AssignFar(std::string_view text);
  void AssignFarIn(std::string_view text, std::pmr::memory_resource& memory);
  // For a text of at most kInPlace characters, in place of one that owns no block.
  // Short texts are the common case: they are copied in a few moves (all read
  // before any is written, so the text may lie in this object) rather than by a
  // library call.
  void AssignInPlace(std::string_view text) noexcept {
    const std::size_t n = text.size();
    const char* from = text.data();
    if (n >= 8) {
      std::uint64_t head, tail;
      std::memcpy(&head, from, 8);
      std::memcpy(&tail, from + n - 8, 8);
      std::memcpy(bytes_, &head, 8);
      std::memcpy(bytes_ + n - 8, &tail, 8);
    } else if (n >= 4) {
      std::uint32_t head, tail;
      std::memcpy(&head, from, 4);
      std::memcpy(&tail, from + n - 4, 4);
      std::memcpy(bytes_, &head, 4);
      std::memcpy(bytes_ + n - 4, &tail, 4);
    } else if (n > 0) {
      const char first = from[0], middle = from[n / 2], last = from[n - 1];
      bytes_[0] = first;
      bytes_[n / 2] = middle;
      bytes_[n - 1] = last;
    }
    tag_ = static_cast<unsigned char>(n);
  }

  // A node being freed holds the next such node here (the text is empty by then).
  void* Link() const noexcept;
  void SetLink(void* next) noexcept;

  unsigned char tag_ = 0;
  char bytes_[kInPlace] = {};
};

static_assert(sizeof(YamlText) == 12, "a YAML text takes twelve bytes");

std::ostream& operator<<(std::ostream& out, const YamlText& text);
