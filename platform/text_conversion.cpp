/*
 * Converts a whole text to an int, throwing ConversionError on anything else.
 */
#include "platform/text_conversion.h"

#include <charconv>

int StrictTextToInt(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, value);
  // from_chars takes one '-' but no '+'; a second sign is refused either way.
  const bool signOk = digits.size() == text.size() || (!digits.empty() && digits.front() != '-');
  // For "+-5", digits becomes "-5": its size differs from the text's and it starts with '-', so it
  // is refused.
  if (digits.empty() || result.ec != std::errc() || result.ptr != end || !signOk) {
    throw ConversionError("'" + AnsiString(text) + "' is not a valid integer value");
  }
  return value;
}
