/*
 * Checks the measurement table text format. It has a header line of name, person and 0, then one
 * line per record holding name, value, text and picture, all separated by tabs.
 * ParseMeasurementTable fills the parallel Names, Values, Texts and Pictures vectors of an MmtData
 * and reports success; ReadMeasurementTable does the same from a file. MeasurementTableToText
 * writes a table back as text. Rows zips the four vectors into Row values so that whole tables
 * compare in one expectation, and the parameterised cases fix how short, bad, unterminated and CR
 * LF input is handled.
 */
#include "foundation/measure_table.h"

#include <gtest/gtest.h>

#include "tests/support/test_env.h"

namespace {

// One record flattened into a comparable value; PrintTo lets gtest show a failing row readably.
struct Row {
  std::string name;
  double value;
  std::string text;
  std::string picture;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& r, std::ostream* os) {
  *os << "{" << r.name << ", " << r.value << ", " << r.text << ", " << r.picture << "}";
}

// Also checks that the four vectors keep the same length, which a record-by-record zip needs.
std::vector<Row> Rows(const MmtData& table) {
  EXPECT_EQ(table.Names.size(), table.Values.size());
  EXPECT_EQ(table.Names.size(), table.Texts.size());
  EXPECT_EQ(table.Names.size(), table.Pictures.size());
  std::vector<Row> rows;
  for (std::size_t i = 0; i < table.Names.size(); ++i)
    rows.push_back({table.Names[i], table.Values[i], table.Texts[i], table.Pictures[i]});
  return rows;
}

TEST(MeasureTable, ReadsAndWritesTheSameText) {
  const std::string text = "Sizes\tClient A\t0\nBust\t36\tAround the fullest part\tbust.jpg\n";
  MmtData table;
  ASSERT_TRUE(ParseMeasurementTable(table, text));
  EXPECT_EQ(table.Name, "Sizes");
  EXPECT_EQ(table.Person, "Client A");
  EXPECT_EQ(Rows(table), (std::vector<Row>{{"Bust", 36, "Around the fullest part", "bust.jpg"}}));
  EXPECT_EQ(MeasurementTableToText(table), text);
}

TEST(MeasureTable, FileRoundTripsByteForByte) {
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "table.mtb";
  const std::string text =
      " Misses \t\t0\nBust\t36.5\tAround the fullest part\tbust.jpg\nWaist\t0.1\tv_waist[2]\t\n"
      "Hip\t-1.25E-6\t\t\nCaf\xe9\t1234567.89012345\tAccented \xe9\tpics/hip.png\n";
  testsupport::WriteFileBytes(path, text);
  MmtData table;
  ASSERT_TRUE(ReadMeasurementTable(table, path.string()));
  // Count is the number of records: four lines after the header.
  EXPECT_EQ(table.Count(), 4);
  EXPECT_EQ(table.Name, " Misses ");
  EXPECT_EQ(MeasurementTableToText(table), text);
}

// A value next to the largest double is written so that it, and every record
// after it, reads back.
TEST(MeasureTable, LargestValueReadsBackWithTheRecordsAfterIt) {
  MmtData table;
  ASSERT_TRUE(ParseMeasurementTable(table, "T\tP\t0\nHuge\t1.7976931348623157e308\t\t\nHip\t38\t\t\n"));
  MmtData back;
  ASSERT_TRUE(ParseMeasurementTable(back, MeasurementTableToText(table)));
  ASSERT_EQ(back.Count(), 2);
  // Written to 15 significant digits, the value may differ from the parsed one by about one part
  // in 10^14, but it must not round up past the largest double.
  EXPECT_NEAR(back.Values[0], table.Values[0], table.Values[0] * 1e-14);
  EXPECT_EQ(back.Names[1], "Hip");
}

struct ParseCase {
  const char* name;
  const char* text;
  bool result;
  std::vector<Row> rows;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class MeasureTableParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MeasureTableParse, ReadsRecords) {
  MmtData table;
  // A name and a stale record placed beforehand show that parsing clears the records first: every
  // case, even a failing one, expects only its own rows.
  table.Name = "before";
  table.Add("stale", 1, "", "");
  EXPECT_EQ(ParseMeasurementTable(table, GetParam().text), GetParam().result);
  EXPECT_EQ(Rows(table), GetParam().rows);
}

// In ShortRecordRunsIntoNextLine the third field runs to the next tab, across the line feed,
// giving "text\nB"; the fourth takes the rest of that line, tabs included, giving "2\tc\td". A bad
// value, an out-of-range value or an unterminated last record stops parsing with false, keeping
// the records before it.
INSTANTIATE_TEST_SUITE_P(
    Texts, MeasureTableParse,
    ::testing::Values(
        ParseCase{"HeaderAlone", "T\tP\t0\n", true, {}},
        ParseCase{"FieldsTrimmed", "T\tP\t0\nWaist \t 28.5 \t\t\n", true, {{"Waist", 28.5, "", ""}}},
        ParseCase{"ShortRecordRunsIntoNextLine", "T\tP\t0\nA\t1\ttext\nB\t2\tc\td\nC\t3\t\t\n", true,
                  {{"A", 1, "text\nB", "2\tc\td"}, {"C", 3, "", ""}}},
        ParseCase{"BadValueStopsAndKeepsEarlierRecords", "T\tP\t0\nA\t1\t\t\nB\tabc\t\t\nC\t3\t\t\n",
                  false, {{"A", 1, "", ""}}},
        // Beyond the range of a double: it could not be written back.
        ParseCase{"ValueOutOfRangeIsBad", "T\tP\t0\nA\t1\t\t\nB\t1e999\t\t\nC\t-1e999\t\t\n", false,
                  {{"A", 1, "", ""}}},
        ParseCase{"LastRecordWithoutLineFeed", "T\tP\t0\nA\t1\t\t\nB\t2\t\t", false, {{"A", 1, "", ""}}},
        ParseCase{"CrLfLines", "T\tP\t0\r\nA\t1\tx\ty\r\n", true, {{"A", 1, "x", "y"}}},
        ParseCase{"NoHeader", "no tabs here\n", false, {}},
        ParseCase{"EmptyText", "", false, {}}));

TEST(MeasureTable, MissingHeaderKeepsNameAndPerson) {
  MmtData table;
  table.Name = "kept";
  table.Person = "too";
  // A header with only two fields fails, and the earlier Name and Person are left in place.
  EXPECT_FALSE(ParseMeasurementTable(table, "T\tP\n"));
  EXPECT_EQ(table.Name, "kept");
  EXPECT_EQ(table.Person, "too");
}

TEST(MeasureTable, MissingFileFailsAtTheHeader) {
  testsupport::ScopedTempDir dir;
  MmtData table;
  // A file that cannot be opened fails the same way as text with no header.
  EXPECT_FALSE(ReadMeasurementTable(table, (dir.path() / "none.mtb").string()));
}

TEST(MeasureTable, TabsAndLineBreaksInFieldsAreWrittenAsBlanks) {
  MmtData table;
  table.Name = "Two\tparts";
  table.Person = "Line\nbreak";
  table.Add("Back\twidth", 14.25, "Measure\r\nacross\nthe back", "pic\t1.jpg");
  const AnsiString text = MeasurementTableToText(table);
  // Each tab, line feed or CR LF pair becomes one blank, so the written text still has exactly
  // four fields per line.
  EXPECT_EQ(text, "Two parts\tLine break\t0\nBack width\t14.25\tMeasure across the back\tpic 1.jpg\n");
  MmtData back;
  ASSERT_TRUE(ParseMeasurementTable(back, text));
  EXPECT_EQ(back.Name, "Two parts");
  EXPECT_EQ(Rows(back), (std::vector<Row>{{"Back width", 14.25, "Measure across the back", "pic 1.jpg"}}));
}

TEST(MeasureTable, NumbersAreWrittenWithADotWhateverTheLocale) {
  testsupport::ScopedCommaLocale locale;
  MmtData table;
  table.Add("A", 0.1, "", "");
  table.Add("B", 36, "", "");
  // Values are written with a dot under the comma locale too; an empty table's header is two empty
  // fields and the 0.
  EXPECT_EQ(MeasurementTableToText(table), "\t\t0\nA\t0.1\t\t\nB\t36\t\t\n");
  MmtData back;
  ASSERT_TRUE(ParseMeasurementTable(back, MeasurementTableToText(table)));
  EXPECT_EQ(back.Values, (std::vector<double>{0.1, 36}));
}

}  // namespace
