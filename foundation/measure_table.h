#pragma once
// A measurement table: the body measurements from which macros draft a pattern,
// kept in a tab-separated text file ("mtb", master tables "mmt").
//
// File: a header line "name\tperson\t0", then one line per measurement
// "name\tvalue\ttext\tpicture", every line ended by a line feed; values in inches
// as decimal text with '.' as the separator. Nothing is quoted: on writing, a tab
// or line break inside a field becomes a blank so that the table reads back.
#include <vector>

#include "platform/ansi_string.h"

struct MmtData {
  AnsiString Name;    // the table's name
  AnsiString Person;  // whom the table is for
  // Parallel arrays, one entry per measurement in file order.
  std::vector<AnsiString> Names;
  std::vector<AnsiString> Texts;
  std::vector<double> Values;  // inches
  std::vector<AnsiString> Pictures;  // picture file names, "" when none

  int Count() const { return static_cast<int>(Names.size()); }
  // Appends one measurement to the four arrays.
  void Add(const AnsiString& name, double value, const AnsiString& text, const AnsiString& picture);
  // Empties the four arrays.
  void ClearMeasurements();
};

// Reads the file (a missing file reads as an empty text) into the table.
bool ReadMeasurementTable(MmtData& table, const AnsiString& path);
// Fills the table from the text; true when the whole text was read. The arrays are
// emptied first; without a header the name and person keep their values; a bad
// record ends the reading with false, the records before it kept.
bool ParseMeasurementTable(MmtData& table, const AnsiString& text);
// The file's text.
AnsiString MeasurementTableToText(const MmtData& table);
