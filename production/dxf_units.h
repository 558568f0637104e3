#pragma once
// DxfUnitsChoice: what the DXF units question offers and hands back, apart from its
// window. The scale of every DXF file read or written is the number of DXF units
// per inch: 1 for inches, 2.54 for centimetres, 25.4 for millimetres, or any other
// number the user types ("Other").
//
// A typed number is read with '.' whatever the locale and must be finite and above
// zero: a wrong or zero scale would silently scale, or collapse, a whole pattern,
// so such a text is refused and the question stays open.
//
// The question also lists the script files (".js", exactly so in lower case) of a
// folder and gives back the chosen name; the names are only stored, never run.
#include <vector>

#include "platform/ansi_string.h"

// Unit indexes of the question (any other index leaves every choice unchecked).
inline constexpr int kDxfInches = 0;
inline constexpr int kDxfCentimetres = 1;
inline constexpr int kDxfMillimetres = 2;
inline constexpr int kDxfOther = 3;

class DxfUnitsChoice {
 public:
  // The values the question opens with; they stand until a choice is taken.
  DxfUnitsChoice(int unitIndex, double unitsPerInch)
      : UnitIndex(unitIndex), UnitsPerInch(unitsPerInch) {}

  int UnitIndex;
  double UnitsPerInch;

  // Takes the checked unit (kDxfInches .. kDxfOther, anything else: none checked,
  // nothing changes). Other reads otherText; false, nothing changed, when that text
  // is not a finite number above zero.
  bool Take(int checked, const AnsiString& otherText);

  // 1, 2.54 or 25.4 for the three fixed units; 0 for any other index.
  static double FixedUnitsPerInch(int unitIndex);
  // A typed units-per-inch text (blanks around it allowed): true and the number when
  // it is a finite number above zero.
  static bool ReadUnitsPerInch(const AnsiString& text, double& value);
  // The number as the edit shows it: '.' as separator, no trailing zeros ("2.54", "40").
  static AnsiString UnitsPerInchText(double value);
};

// The names of the folder's entries whose extension is exactly ".js", in the order
// the folder lists them; folders are left out. A missing folder gives none.
std::vector<AnsiString> DxfScriptNames(const AnsiString& folder);
// The position of the name in the list; 0 when it is not listed.
int DxfScriptPosition(const std::vector<AnsiString>& names, const AnsiString& name);
