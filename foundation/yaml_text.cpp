/*
 * Out-of-line parts of YamlText, whose characters sit in place in bytes_, in a heap block it owns
 * (tag kOwned), or in memory from a memory resource, either bare with the length as tag or as a
 * FarBlock tagged kBorrowed. Each change copies the new characters before the old storage is
 * cleared, since the source text may lie in it.
 */
#include "foundation/yaml_text.h"

#include <new>
#include <ostream>

YamlText::FarBlock* YamlText::NewOwnedBlock(std::size_t capacity) {
  auto* far = static_cast<FarBlock*>(::operator new(sizeof(FarBlock) + capacity));
  far->size = 0;
  far->capacity = capacity;
  return far;
}

YamlText& YamlText::operator=(YamlText&& other) noexcept {
  if (this != &other) {
    Clear();
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    // Length zero in place, so other no longer refers to the storage moved here.
    other.bytes_[0] = 0;
  }
  return *this;
}

void YamlText::FreeOwned() noexcept { ::operator delete(FarBlockOf()); }

void YamlText::AssignFar(std::string_view text) {
  if (text.size() <= kInPlace) {
    // This text owns a block, and `text` may lie in it.
    FarBlock* old = FarBlockOf();
    AssignInPlace(text);
    ::operator delete(old);
    return;
  }
  FarBlock* far = NewOwnedBlock(text.size());
  std::memcpy(far->Bytes(), text.data(), text.size());
  far->size = text.size();
  Clear();
  SetFar(far, kOwned);
}

void YamlText::AssignFarIn(std::string_view text, std::pmr::memory_resource& memory) {
  if (text.size() <= kInPlace) {
    AssignFar(text);
    return;
  }
  // Below kBorrowed the tag is the length, so no FarBlock header is allocated.
  if (text.size() < kBorrowed) {
    // The characters alone; the tag holds the length.
    auto* bytes = static_cast<char*>(memory.allocate(text.size(), 1));
    std::memcpy(bytes, text.data(), text.size());
    Clear();
    SetFar(bytes, static_cast<unsigned char>(text.size()));
    return;
  }
  auto* far = static_cast<FarBlock*>(memory.allocate(sizeof(FarBlock) + text.size(), alignof(FarBlock)));
  far->size = text.size();
  far->capacity = text.size();
  std::memcpy(far->Bytes(), text.data(), text.size());
  Clear();
  SetFar(far, kBorrowed);
}

void YamlText::Append(std::string_view text) {
  if (text.empty()) return;
  const std::size_t old = size();
  const std::size_t wanted = old + text.size();
  if (Tag() == kOwned && FarBlockOf()->capacity >= wanted) {
    FarBlock* far = FarBlockOf();
    // memmove, as text may lie inside this same block.
    std::memmove(far->Bytes() + old, text.data(), text.size());
    far->size = wanted;
    return;
  }
  if (wanted <= kInPlace) {
    std::memmove(bytes_ + 1 + old, text.data(), text.size());
    bytes_[0] = static_cast<unsigned char>(wanted);
    return;
  }
  // Capacity at least doubles: old 40 plus 10 gives 80, while old 40 plus 50 gives 90.
  FarBlock* far = NewOwnedBlock(wanted < 2 * old ? 2 * old : wanted);
  std::memcpy(far->Bytes(), data(), old);
  std::memcpy(far->Bytes() + old, text.data(), text.size());
  far->size = wanted;
  Clear();
  SetFar(far, kOwned);
}

std::ostream& operator<<(std::ostream& out, const YamlText& text) { return out << text.view(); }
