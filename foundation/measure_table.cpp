#include "foundation/measure_table.h"

#include <cmath>
#include <string_view>

#include "foundation/file_helpers.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"

// Records are cut by hand with the results of the lazy patterns
// "(.*?)\t(.*?)\t(.*?)\n(.*)" (header) and "(.*?)\t(.*?)\t(.*?)\t(.*?)\n(.*)"
// (record) with '.' crossing line feeds: each field runs to the next tab, the last
// to the next line feed after it, wherever they stand. Cutting in place keeps
// reading linear in the size of the table.

namespace {

// Cuts `tabs` fields ended by a tab and then one ended by a line feed from `text`
// at `pos`, moving `pos` past them; false when a separator is missing.
bool CutFields(const AnsiString& text, std::size_t& pos, int tabs, std::vector<std::string_view>& fields) {
  fields.clear();
  const std::string_view all = text;
  for (int i = 0; i <= tabs; ++i) {
    const char separator = i < tabs ? '\t' : '\n';
    const auto end = all.find(separator, pos);
    if (end == std::string_view::npos) return false;
    fields.push_back(all.substr(pos, end - pos));
    pos = end + 1;
  }
  return true;
}

// A field as the file can hold it: a tab or a line break would start a new field
// or record, so each becomes a blank (a CR LF pair one blank).
AnsiString FieldText(const AnsiString& field) {
  if (field.find_first_of("\t\r\n") == AnsiString::npos) return field;
  AnsiString out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '\r' && i + 1 < field.size() && field[i + 1] == '\n') continue;
    out.push_back(c == '\t' || c == '\n' ? ' ' : c);
  }
  return out;
}

}  // namespace

void MmtData::Add(const AnsiString& name, double value, const AnsiString& text,
                  const AnsiString& picture) {
  Names.push_back(name);
  Values.push_back(value);
  Texts.push_back(text);
  Pictures.push_back(picture);
}

void MmtData::ClearMeasurements() {
  Names.clear();
  Texts.clear();
  Values.clear();
  Pictures.clear();
}

bool ReadMeasurementTable(MmtData& table, const AnsiString& path) {
  return ParseMeasurementTable(table, ReadTextFile(path));
}

bool ParseMeasurementTable(MmtData& table, const AnsiString& text) {
  table.ClearMeasurements();
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  if (!CutFields(text, pos, 2, fields)) return false;
  table.Name.assign(fields[0]);  // name and person as they stand
  table.Person.assign(fields[1]);
  while (pos < text.size()) {
    if (!CutFields(text, pos, 3, fields)) return false;
    double value = 0;
    // A value beyond the range of a double would be written as text that no reader
    // takes, losing it and every record after it at the next reading.
    if (!ParseNumber(TrimmedView(fields[1]), value) || !std::isfinite(value)) return false;
    table.Add(AnsiString(TrimmedView(fields[0])), value, AnsiString(TrimmedView(fields[2])),
              AnsiString(TrimmedView(fields[3])));
  }
  return true;
}

AnsiString MeasurementTableToText(const MmtData& table) {
  AnsiString out = FieldText(table.Name) + "\t" + FieldText(table.Person) + "\t0\n";
  for (std::size_t i = 0; i < table.Names.size(); ++i) {
    out += FieldText(table.Names[i]);
    out += '\t';
    out += i < table.Values.size() ? GeneralNumberText(table.Values[i]) : AnsiString("0");
    out += '\t';
    out += i < table.Texts.size() ? FieldText(table.Texts[i]) : AnsiString();
    out += '\t';
    out += i < table.Pictures.size() ? FieldText(table.Pictures[i]) : AnsiString();
    out += '\n';
  }
  return out;
}
