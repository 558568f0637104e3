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
    tag_ = other.tag_;
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.tag_ = 0;
  }
  return *this;
}

void YamlText::FreeOwned() noexcept { ::operator delete(Far()); }

void YamlText::AssignFar(std::string_view text) {
  if (text.size() <= kInPlace) {
    // This text owns a block, and `text` may lie in it.
    FarBlock* old = Far();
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
  if (tag_ == kOwned && Far()->capacity >= wanted) {
    FarBlock* far = Far();
    std::memmove(far->Bytes() + old, text.data(), text.size());
    far->size = wanted;
    return;
  }
  if (wanted <= kInPlace) {
    std::memmove(bytes_ + old, text.data(), text.size());
    tag_ = static_cast<unsigned char>(wanted);
    return;
  }
  FarBlock* far = NewOwnedBlock(wanted < 2 * old ? 2 * old : wanted);
  std::memcpy(far->Bytes(), data(), old);
  std::memcpy(far->Bytes() + old, text.data(), text.size());
  far->size = wanted;
  Clear();
  SetFar(far, kOwned);
}

void* YamlText::Link() const noexcept {
  void* next;
  std::memcpy(&next, bytes_ + kFarAt, sizeof next);
  return next;
}

void YamlText::SetLink(void* next) noexcept {
  Clear();
  std::memcpy(bytes_ + kFarAt, &next, sizeof next);
}

std::ostream& operator<<(std::ostream& out, const YamlText& text) { return out << text.view(); }
