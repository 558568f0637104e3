#pragma once
// Grading-table files: grading arrows by name, so that the arrows made for one
// pattern can be attached again to the points of another.
//
//   Vestrel Grading Table          header, exactly
//   Title                          title line (the reader keeps whatever stands)
//   <arrow name>                   one group per arrow:
//   <dX> <dY> <size>               "%.6g %.6g %d", size 0 first, then every size
//   ...                            1-23 with a break point of its own
//
// Lines end with CR LF; the reader accepts LF alone. A data line is sought
// anywhere in a line: three numbers separated by single blanks (the third plain
// digits: a size) set that size, two numbers set size 0; any other non-empty line
// names a new arrow and an empty line ends the table. A number in exponent form
// reads as 0, so values below 0.0001 or from 1e6 in magnitude do not survive a
// round trip.
#include <vector>

#include "model/arrow_point.h"
#include "platform/ansi_string.h"

inline constexpr const char* kGradingTableHeader = "Vestrel Grading Table";

// A grading table in memory: its title and its arrows in file order.
class GradingTableType {
 public:
  AnsiString Title;
  std::vector<ArrowPointClass> Arrows;
};

// Reads the file into the table. Its arrows are emptied first; false (no arrows,
// title unchanged) when the file cannot be opened or its first line is not the
// header, else true, also for a table without arrows. A data line whose size
// does not fit an int is ignored.
bool ReadGradingTable(GradingTableType& table, const AnsiString& fileName);

// Whether the reader would take this line for a data line (it could not be an
// arrow's name).
bool IsGradingDataLine(const AnsiString& line);

// Writes the arrows in the given order, replacing the file only when every byte
// was written. An arrow that would not read back as itself (an empty name, which
// ends the table, a name that reads as a data line or holds a line end) is left
// out and named in `message`. False, with the reason in `message`
// (CannotWriteMessage) and the file untouched, when it cannot be written.
bool WriteGradingTable(const AnsiString& fileName, const std::vector<const ArrowPointClass*>& arrows,
                       AnsiString& message);

// The lines of one arrow's group, each ended by CR LF.
AnsiString GradingTableGroup(const ArrowPointClass& arrow);
