#pragma once
// Fill patterns, held as their names.
#include "platform/ansi_string.h"

// A fill pattern. The nine known names have indexes 0-8: "NONE", "SOLID", "LINE",
// "LTSLASH", "SLASH", "BKSLASH", "LTBKSLASH", "HATCH" and "PICTURE" (a fill with the
// picture named in the object's fill-picture record). Any other name is kept as it
// is and counts as index 0 wherever an index is needed.
class PatternType {
 public:
  // "NONE".
  PatternType() : name_("NONE") {}
  // The pattern of an index; any index outside 0-8 gives "USER_FILL".
  explicit PatternType(int index);
  // The pattern of that name, unchecked.
  explicit PatternType(const AnsiString& name);
  explicit PatternType(const char* name) : PatternType(AnsiString(name)) {}

  const AnsiString& Name() const { return name_; }

  friend bool operator==(const PatternType&, const PatternType&) = default;

 private:
  AnsiString name_;
};

// 0-8 for the nine known names; "USER_FILL" and any other name give 0.
int PatternIndexFromName(const PatternType& pattern);
