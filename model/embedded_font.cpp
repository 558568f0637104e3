#include "model/embedded_font.h"

#include <cstdint>
#include <span>

VrBorlandFont::VrBorlandFont() {
  // The bytes are made and checked at build time; should they ever fail to load,
  // the font stays empty and text measures and draws as nothing, as with a
  // missing font file.
  LoadFromBytes(std::span<const std::uint8_t>(EmbeddedStrokeFontData(), EmbeddedStrokeFontSize()));
}
