/*
 * Turns the checked choice of the DXF units question, and any typed text, into a unit index and a
 * units-per-inch scale, and lists a folder's script names for the question's script choice. Take
 * is the entry point: a fixed unit takes its scale from FixedUnitsPerInch, and Other goes through
 * ReadUnitsPerInch.
 */
#include "production/dxf_units.h"

#include <cmath>

#include "foundation/file_helpers.h"
#include "foundation/folder_iteration.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"

bool DxfUnitsChoice::Take(int checked, const AnsiString& otherText) {
  switch (checked) {
    case kDxfInches:
    case kDxfCentimetres:
    case kDxfMillimetres:
      UnitIndex = checked;
      UnitsPerInch = FixedUnitsPerInch(checked);
      return true;
    case kDxfOther: {
      double value = 0.0;
      // A refused text returns here, before either field is written, so UnitIndex and UnitsPerInch
      // never disagree.
      if (!ReadUnitsPerInch(otherText, value)) return false;
      UnitIndex = kDxfOther;
      UnitsPerInch = value;
      return true;
    }
    default:
      return true;
  }
}

double DxfUnitsChoice::FixedUnitsPerInch(int unitIndex) {
  switch (unitIndex) {
    case kDxfInches:
      return 1.0;
    case kDxfCentimetres:
      return 2.54;
    case kDxfMillimetres:
      return 25.4;
    default:
      return 0.0;
  }
}

bool DxfUnitsChoice::ReadUnitsPerInch(const AnsiString& text, double& value) {
  double number = 0.0;
  // isfinite turns away infinity and NaN, and the test against zero turns away zero and negatives,
  // so "0" and "-3" both fail.
  if (!ParseNumber(TrimmedView(text), number) || !std::isfinite(number) || number <= 0.0)
    return false;
  value = number;
  return true;
}

AnsiString DxfUnitsChoice::UnitsPerInchText(double value) { return GeneralNumberText(value); }

std::vector<AnsiString> DxfScriptNames(const AnsiString& folder) {
  std::vector<AnsiString> names;
  EachFileDir entries(folder);
  while (entries.Step()) {
    if (entries.EntryIsFolder()) continue;
    const AnsiString name = entries.EntryName();
    if (ExtensionOf(name) == ".js") names.push_back(name);
  }
  return names;
}

int DxfScriptPosition(const std::vector<AnsiString>& names, const AnsiString& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // 0 is also the first name's position, so a name that is not listed picks the first entry, as
  // does an empty list.
  return 0;
}
