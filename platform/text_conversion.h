#pragma once
// The strict text-to-number conversions that readers of stored values rely on:
// a text that is no number raises ConversionError, which reaches the caller.
#include <stdexcept>
#include <string_view>

#include "platform/ansi_string.h"

class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(const AnsiString& message) : std::runtime_error(message) {}
};

// A whole text holding a decimal int with an optional sign and nothing else.
// Throws ConversionError "'<text>' is not a valid integer value" otherwise
// (an empty text and a number beyond the int range included).
int StrictTextToInt(std::string_view text);
