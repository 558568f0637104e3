/*
 * Tests for SaveFile, which writes the current drawing as a CR LF text script. The script has a
 * header, optional symbol, group and object functions, and a main() that rebuilds objects, layers
 * and view settings. SavedText writes whichever drawing a ScopedCurrentDrawing has made current to
 * a scratch file and reads the bytes back. Lines and CountOf then pick the result apart. Each test
 * builds its drawing before calling SavedText, since the writer takes no drawing argument. The
 * tests cover number formatting, escaping, the whole empty file, per-feature edge cases, layers,
 * view and marker settings, groups, missing symbols and unknown object kinds.
 */
#include "builtins/save_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "model/drawing.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"

using testsupport::ScopedCurrentDrawing;

namespace {

// The current drawing written as a pattern file, as bytes.
std::string SavedText(double originX = 0, double originY = 0, double scale = 1) {
  // The file lives in a scratch directory that is scoped to this call, so the bytes are read back
  // before the directory goes out of scope.
  testsupport::ScopedTempDir dir;
  const std::string path = (dir.path() / "saved.ves").string();
  SaveFile writer(path);
  // EXPECT rather than ASSERT, because a helper returning a value cannot use ASSERT; on failure
  // the writer's own message is printed and whatever was written is still returned.
  EXPECT_TRUE(writer.WriteDrawing(originX, originY, scale)) << writer.Message();
  return testsupport::ReadFileBytes(path);
}

// The lines of a text whose lines end with CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each pass cuts the text up to the next CR LF and resumes two bytes later; a bare LF stays
  // inside its line. For example, "a\r\n\r\nb" gives "a", "", "b", and an empty text gives no
  // lines.
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // Text after the last CR LF becomes a final line; a text ending in CR LF adds no empty last
  // line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Searching from at + 1 counts overlapping matches too; the tests count parts that cannot
  // overlap themselves.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(PatternNumberText, GeneralNotationWithSixDigitsAndTheZeroRule) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value;
    const char* general;
    const char* zeroRule;
  } cases[] = {
      {0.0009, "0.0009", "0"},
      {-0.0005, "-0.0005", "0"},
      {-0.001, "-0.001", "-0.001"},
      {0.001, "0.001", "0.001"},
      {2.5, "2.5", "2.5"},
      {-3, "-3", "-3"},
      {1250000, "1.25e+06", "1.25e+06"},
      {999999, "999999", "999999"},
      {123456.7, "123457", "123457"},
      {0.00005, "5e-05", "0"},
      {1.0 / 3, "0.333333", "0.333333"},
      {1e100, "1e+100", "1e+100"},
      {-0.0, "0", "0"},
      {nan, "0", "0"},
      {std::numeric_limits<double>::infinity(), "0", "0"},
  };
  // Whatever the user's locale, the point is '.'.
  testsupport::ScopedCommaLocale comma;
  // Every case runs under a locale whose decimal separator is a comma, so a '.' in the output
  // shows the formatting ignores the locale.
  for (const auto& c : cases) {
    EXPECT_EQ(PatternNumberText(c.value), c.general) << c.value;
    EXPECT_EQ(PatternZeroRuleText(c.value), c.zeroRule) << c.value;
  }
}

TEST(SaveFileText, EscapesQuotesAndBackslashesOnly) {
  // Only '"' and '\' gain a backslash; the line feed and the byte 0xe9 pass through unchanged.
  EXPECT_EQ(SaveFile::EscapeText("say \"hi\" to C:\\dir\n\xe9"), "say \\\"hi\\\" to C:\\\\dir\n\xe9");
  EXPECT_EQ(SaveFile::EscapeText(""), "");
}

TEST(SaveFileText, EmptyDrawingGivesHeaderAndMainOnly) {
  ScopedCurrentDrawing drawing;
  drawing->Layer(0).name = "Base";
  const std::string text = SavedText();
  const std::vector<std::string> lines = Lines(text);
  // ASSERT stops here so the eight-line slice below cannot read past the end of the vector.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
            (std::vector<std::string>{"", "// Created by Version " + SaveFile::ProgramVersionText(), "",
                                      "object current_object;", "point current_point;",
                                      "selection current_selection;", "", "main()"}));
  EXPECT_EQ(SaveFile::ProgramVersionText(), "7.5.2.3");
  // Every line ends with CR LF, the last one included; no bare line feed.
  EXPECT_EQ(CountOf(text, "\n"), CountOf(text, "\r\n"));
  // The file ends with main()'s closing brace and a CR LF.
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
  EXPECT_EQ(CountOf(text, "group_obj"), 0u);

  // The whole file against the golden text.
  testsupport::WriteFileBytes(VESTREL_TEST_OUTPUT_DIR "/empty_drawing.ves", text);
  EXPECT_EQ(text, testsupport::ReadFileBytes(VESTREL_TEST_DATA_DIR "/builtins/empty_drawing.ves"))
      << "written to " VESTREL_TEST_OUTPUT_DIR "/empty_drawing.ves";
}

// One drawing per case; the written file must hold every line of `has` and no
// text of `lacks`.
struct EdgeCase {
  // Label printed with each failed expectation to identify the case.
  const char* what;
  // Fills the fresh drawing made current for this case.
  std::function<void(DrawingData&)> build;
  // Fragments that must appear verbatim; a fragment may span several lines and include CR LF.
  std::vector<std::string> has;
  // Fragments that must not appear anywhere in the file.
  std::vector<std::string> lacks;
};

// Pure red is packed as 255 and named "LIGHTRED".
ObjectClass* Poly(DrawingData& drawing, DrawColor color = DrawColor{false, 255, 0, 0}) {
  ObjectClass* object = drawing.AddObject('P');
  object->color = color;
  // Layer 1 shows up as the second-to-last newobject argument for polylines; the last is the line
  // width, which is 1 unless set.
  object->layer = 1;
  return object;
}

// Several cases expect two newobject lines per object: one in the branch guarded by
// is_function("version") with a packed colour number, and one in the else branch with the colour
// name.
TEST(SaveFileText, EdgeCases) {
  const EdgeCase cases[] = {
      {"texts escaped, line break kept in the quotes",
       [](DrawingData& d) {
         ObjectClass* text = d.AddObject('T');
         text->SetText("say \"hi\"\nC:\\dir");
         text->color = ColorFromName("BLUE");
         text->AddPoint(1, 2, 'L');
       },
       {"   current_object=newobject(\"TEXT\",\"say \\\"hi\\\"\r\nC:\\\\dir\",0,1,1,\"Vestrel\",12582912,\"NONE\","
        "\"SOLID_LINE\",0);",
        "   current_object=newobject(\"TEXT\",\"say \\\"hi\\\"\r\nC:\\\\dir\",0,1,1,\"Vestrel\",\"BLUE\",\"NONE\","
        "\"SOLID_LINE\",0);"},
       {}},
      {"coordinates by the zero rule, red packed as 255",
       [](DrawingData& d) {
         ObjectClass* poly = Poly(d);
         // Both coordinates fall below 0.001 and are written as addpoint(0,0,...). The letters L,
         // O, X and C become LINE, OPEN, XARC_START and XARC_CORNER. Plain points need no
         // current_point, hence the entry in lacks.
         poly->AddPoint(0.0009, -0.0005, 'L');
         poly->AddPoint(0.001, 2.5, 'O');
         poly->AddPoint(1250000, -0.001, 'X');
         poly->AddPoint(3, 4, 'C');
       },
       {"  if (is_function(\"version\") == 1)\r\n    {\r\n"
        "   current_object=newobject(\"POLY\", 255,\"NONE\",\"SOLID_LINE\",1,1);\r\n"
        "    }\r\n  else\r\n    {\r\n"
        "   current_object=newobject(\"POLY\", \"LIGHTRED\",\"NONE\",\"SOLID_LINE\",1,1);\r\n    }\r\n"
        "  addpoint(0,0,\"LINE\");\r\n  addpoint(0.001,2.5,\"OPEN\");\r\n"
        "  addpoint(1.25e+06,-0.001,\"XARC_START\");\r\n  addpoint(3,4,\"XARC_CORNER\");\r\n"},
       {"current_point="}},
      {"untyped points made by insert_point and placed by the setters; odd notch kinds as none",
       [](DrawingData& d) {
         ObjectClass* poly = Poly(d);
         // A point of type 0, like the 'I' point below, is written as insert_point followed by
         // set_x and set_y. Notch 3 with direction true gives "TAB",1. The expected plain addpoint
         // lines show that notches 6 and -1 write nothing.
         PointClass* untyped = poly->AddPoint(5, 6, 0);
         untyped->SetNotch(3);
         untyped->NotchDir = true;
         poly->AddPoint(0.0004, -7, 'I');  // a letter only a drawing's YAML gives
         poly->AddPoint(1, 1, 'L')->SetNotch(6);
         poly->AddPoint(2, 2, 'O')->SetNotch(-1);
       },
       {"  current_point=insert_point(current_object,0);\r\n  set_x(current_point,5);\r\n"
        "  set_y(current_point,6);\r\n  notch_type(current_point,\"TAB\",1);\r\n"
        "  current_point=insert_point(current_object,0);\r\n  set_x(current_point,0);\r\n"
        "  set_y(current_point,-7);\r\n  addpoint(1,1,\"LINE\");\r\n  addpoint(2,2,\"OPEN\");\r\n\r\n"},
       {"NO_TYPE", "notch_type(current_point,\"\""}},
      {"black written as black, never as the use-layer colour",
       [](DrawingData& d) {
         // Black packs as 0 in the version branch and is named "BLACK" in the else branch. A DIM
         // object takes its DimType letter and line style 1 as "DOTTED_LINE", ends with its layer,
         // and has no line-width argument.
         Poly(d, ColorFromName("BLACK"))->AddPoint(0, 0, 'L');
         ObjectClass* dim = d.AddObject('D');
         dim->color = ColorFromName("BLACK");
         dim->DimType = 'V';
         dim->SetLineStyle(1);
         dim->layer = 2;
         dim->AddPoint(0, 0, 'L');
       },
       {"newobject(\"POLY\", 0,\"NONE\",\"SOLID_LINE\",1,1);\r\n    }\r\n  else\r\n    {\r\n"
        "   current_object=newobject(\"POLY\", \"BLACK\",",
        "   current_object=newobject(\"DIM\", 0,\"V\",\"DOTTED_LINE\",2);",
        "   current_object=newobject(\"DIM\", \"BLACK\",\"V\",\"DOTTED_LINE\",2);"},
       {"USELAYERCOLOR\",\"NONE"}},
      {"unnamed and use-layer colours",
       [](DrawingData& d) {
         // 12 + 34*256 + 56*65536 = 3678732. No name is expected for this colour, so only the
         // packed form is checked.
         Poly(d, DrawColor{false, 12, 34, 56})->AddPoint(0, 0, 'L');
         // A use-layer colour is packed negated, the plain use-layer colour as 16777216.
         Poly(d, DrawColor{true, 255, 0, 0})->AddPoint(0, 0, 'L');
         Poly(d, ColorFromName("USELAYERCOLOR"))->AddPoint(0, 0, 'L');
       },
       {"newobject(\"POLY\", 3678732,", "newobject(\"POLY\", -255,", "newobject(\"POLY\", 16777216,",
        "newobject(\"POLY\", \"USELAYERCOLOR\","},
       {"-16777216"}},
      {"arrows: unnamed, size 0 only, break points by size",
       [](DrawingData& d) {
         ObjectClass* poly = Poly(d);
         // An empty arrow name is written as " ", and the size -0.0001 becomes 0 by the zero rule.
         // An arrow forces the point to be kept in current_point.
         poly->AddPoint(1, 1, 'L')->NewArrow(0.5, -0.0001, "");
         PointClass* graded = poly->AddPoint(2, 2, 'L');
         graded->NewArrow(0.25, 0.125, "a \"b\"");
         // Only break points that were set are written; the lacks list rules out slots 0 and 1.
         // The last value goes through the zero rule: 0.0002 is written as 0.
         graded->Arrow()->SetBreakPoint(4, 1, 2);
         graded->Arrow()->SetBreakPoint(23, 3, 0.0002);
       },
       {"  current_point=addpoint(1,1,\"LINE\");\r\n  addarrow(current_point,current_object,0.5,0,\" \");\r\n"
        "  current_point=addpoint(2,2,\"LINE\");\r\n",
        "  addarrow(current_point,current_object,0.25,0.125,\"a \\\"b\\\"\");\r\n"
        "  arrow_break(current_point,4,1,2);\r\n  arrow_break(current_point,23,3,0);\r\n"},
       {"arrow_break(current_point,1,", "arrow_break(current_point,0,"}},
      {"names and notches; no notch on a corner point",
       [](DrawingData& d) {
         ObjectClass* poly = Poly(d);
         PointClass* notched = poly->AddPoint(0, 0, 'L');
         notched->SetName("CF");
         notched->SetNotch(2);
         notched->NotchDir = true;
         poly->AddPoint(1, 0, 'X');
         // The notch on this XARC_CORNER point is dropped. Notch 2 gives "DBL_NOTCH" and 5 gives
         // "BTN"; direction false is written as 0. A point's name line comes before its notch
         // line.
         poly->AddPoint(2, 0, 'C')->SetNotch(1);
         poly->AddPoint(3, 0, 'L')->SetNotch(5);
       },
       {"  current_point=addpoint(0,0,\"LINE\");\r\n  name_point(current_point,\"CF\");\r\n"
        "  notch_type(current_point,\"DBL_NOTCH\",1);\r\n  addpoint(1,0,\"XARC_START\");\r\n"
        "  addpoint(2,0,\"XARC_CORNER\");\r\n  current_point=addpoint(3,0,\"LINE\");\r\n"
        "  notch_type(current_point,\"BTN\",0);\r\n"},
       {"\"NOTCH\""}},
      {"plaid points: the main one, else the first",
       [](DrawingData& d) {
         ObjectClass* withMain = Poly(d);
         withMain->AddPlaidPoint(1, 1);
         // The flag argument is 1 only for the main plaid point, and its y of 0.0001 becomes 0 by
         // the zero rule.
         withMain->SetMainPlaidPoint(withMain->AddPlaidPoint(2, 0.0001));
         withMain->AddPlaidPoint(3, 3);
         ObjectClass* withoutMain = Poly(d);
         // With no main plaid point set, the first one added gets flag 1.
         withoutMain->AddPlaidPoint(4, 4);
         withoutMain->AddPlaidPoint(5, 5);
       },
       {"  plaid_point(current_object,1,1,0);\r\n  plaid_point(current_object,2,0,1);\r\n"
        "  plaid_point(current_object,3,3,0);\r\n",
        "  plaid_point(current_object,4,4,1);\r\n  plaid_point(current_object,5,5,0);\r\n"},
       {}},
      {"marker piece as a polyline and its piece number before its points",
       [](DrawingData& d) {
         ObjectClass* piece = Poly(d);
         // A marker piece is written as a POLY, with a marker_piece call carrying copyNumber
         // placed before its points. Line width 2 and the HATCH pattern appear in its newobject
         // arguments.
         piece->type = 'm';
         piece->copyNumber = 3;
         piece->SetLineWidth(2);
         piece->pattern = PatternType("HATCH");
         piece->AddPoint(7, 8, 'L');
       },
       {"   current_object=newobject(\"POLY\", \"LIGHTRED\",\"HATCH\",\"SOLID_LINE\",1,2);\r\n    }\r\n"
        "  current_object=marker_piece(current_object,3);\r\n  addpoint(7,8,\"LINE\");\r\n"},
       {}},
      {"an odd fill-pattern name is escaped; fill picture without the zero rule",
       [](DrawingData& d) {
         ObjectClass* poly = Poly(d);
         poly->pattern = PatternType("my \"fill\"");
         // The fill picture's flags become 1 and 0, and its numbers skip the zero rule, so 0.0005
         // is written as is.
         poly->fillPicture = PictureObjectData{"tweed.bmp", true, false, true, 0.0005, -2.5};
       },
       {"\"my \\\"fill\\\"\"", "  fill_picture(current_object,\"tweed.bmp\",1,0,1,0.0005,-2.5);"},
       {}},
      {"text and insert arguments; an insert of a listed symbol loads it first",
       [](DrawingData& d) {
         // Because the insert's symbol is in the drawing's library, the insert is preceded by a
         // block_loaded check that calls LoadSymbol1. The quote in the name is escaped in both
         // places.
         auto symbol = std::make_unique<SymbolClass>("But\"ton");
         d.AddSymbol(std::move(symbol));
         ObjectClass* insert = d.AddObject('I');
         insert->SetSymbolName("But\"ton");
         insert->SetAngle(0.5);
         insert->size = 2;
         insert->width = 3;
         insert->color = ColorFromName("GREEN");
         insert->SetLineStyle(2);
         insert->layer = 4;
         insert->AddPoint(2, 5, 'L');
       },
       {"  if (!block_loaded(\"But\\\"ton\"))\r\n    LoadSymbol1();\r\n  if (is_function(\"version\") == 1)",
        "   current_object=newobject(\"SYMBOL\",\"But\\\"ton\",0.5,2,3,\"GREEN\",\"NONE\",\"CENTER_LINE\",4);"},
       {"LoadSymbolNotFound"}},
      {"a symbol without parts still defines and erases",
       [](DrawingData& d) { d.AddSymbol(std::make_unique<SymbolClass>("Empty")); },
       {"\r\nLoadSymbol1()\r\n{\r\n  object symbols[0];\r\n\r\n  current_selection=newselection(\"OBJECT\");\r\n"
        "  symbol(current_selection,\"Empty\",0,0);\r\n  erase(current_selection);\r\n}\r\n",
        "main()\r\n{\r\n  LoadSymbol1();\r\n"},
       {"select(current_selection,symbols"}},
      {"layers: cut ratio 0 and a lock in both branches, a quoted name, an unnamed colour",
       [](DrawingData& d) {
         // Layer 6's colour packs as 1 + 2*256 + 3*65536 = 197121. The drawing's current colour
         // gives the color(197121) line in the version branch and "USELAYERCOLOR" in the else
         // branch.
         d.Layer(3).cutratio = 0;
         d.Layer(5).locked = true;
         d.Layer(6).name = "Say \"six\"";
         d.Layer(6).color = DrawColor{false, 1, 2, 3};
         d.Layer(7).layerOn = 0;
         d.Color = DrawColor{false, 1, 2, 3};
       },
       {"    set_layer(6,\"ON\",\"Say \\\"six\\\"\",197121);\r\n",
        "    set_layer(6,\"ON\",\"Say \\\"six\\\"\",\"USELAYERCOLOR\");\r\n",
        "    set_layer(7,\"OFF\",", "   color(197121);\r\n    }\r\n  else\r\n",
        "   color(\"USELAYERCOLOR\");\r\n    }\r\n\r\n"},
       {}},
  };
  // Each case gets its own fresh current drawing, so no case sees objects or layers from another.
  for (const EdgeCase& c : cases) {
    ScopedCurrentDrawing drawing;
    c.build(*drawing);
    const std::string text = SavedText();
    // On failure, the case label and the missing fragment are printed.
    for (const std::string& line : c.has) EXPECT_NE(text.find(line), std::string::npos) << c.what << "\n" << line;
    for (const std::string& part : c.lacks) EXPECT_EQ(text.find(part), std::string::npos) << c.what << "\n" << part;
  }
}

TEST(SaveFileText, LayerLinesOfCutRatioAndLockComeInBothBranches) {
  ScopedCurrentDrawing drawing;
  drawing->Layer(3).cutratio = 0;
  drawing->Layer(5).locked = true;
  const std::string text = SavedText();
  // The count covers both the version branch and the else branch together.
  EXPECT_EQ(CountOf(text, "    set_layer("), 48u);
  // The cut-ratio line is the same in both branches, so it appears exactly twice.
  EXPECT_EQ(CountOf(text, "  set_layer_cutratio(3,0);\r\n"), 2u);
  EXPECT_EQ(CountOf(text, "set_layer_cutratio"), 2u);
  // The branch of programs that know "version" locks the layer alone.
  EXPECT_EQ(CountOf(text, "  lock_layer(5,1,0);\r\n"), 1u);
  EXPECT_EQ(CountOf(text, "  lock_layer(5);\r\n"), 1u);
  EXPECT_EQ(CountOf(text, "lock_layer"), 2u);
}

TEST(SaveFileText, ViewAndMarkerLines) {
  ScopedCurrentDrawing drawing;
  drawing->MarkerArea.baseX = 4;
  drawing->MarkerArea.width = 58.5;
  drawing->MarkerArea.fabricName = "Wool \"tweed\"";
  drawing->MarkerArea.notes = {"a", "b\\c", ""};
  drawing->MarkerAreaOn = true;
  drawing->GridOn = true;
  drawing->FillPattern = PatternType("HATCH");
  drawing->LineStyle = 3;
  // The origin x of 0.0004 is written as 0 by the zero rule, and line style 3 is written as
  // "DASHED_LINE". Notes are written one per index, including the empty third one.
  const std::string text = SavedText(0.0004, -12.5, 14.3);
  EXPECT_NE(text.find("\r\n\r\n  pattern(\"HATCH\");\r\n\t line(\"DASHED_LINE\");\r\n  grid(\"ON\");\r\n"
                      "  origin(0,-12.5);\r\n  scale(14.3);\r\n  marker_area(\"ON\");\r\n  marker_origin(0,0);\r\n"
                      "  marker_width(58.5);\r\n  marker_fabric(\"Wool \\\"tweed\\\"\");\r\n"
                      "  marker_style(\"Style name\");\r\n  marker_notes(0, \"a\");\r\n"
                      "  marker_notes(1, \"b\\\\c\");\r\n  marker_notes(2, \"\");\r\n}\r\n"),
            std::string::npos);
}

// Grouped objects are written in GroupObject functions (a named one through its
// LoadObject function), each group in a LoadGroup function; main() calls them by
// the same numbers.
TEST(SaveFileText, GroupedAndNamedObjects) {
  ScopedCurrentDrawing drawing;
  const int group = drawing->NewGroup();
  drawing->SetGroupName(group, "Set \"A\"");
  // Only objects in a group are counted into group_obj, so two grouped objects give group_obj[2]
  // and GroupObject0 and GroupObject1. The named grouped object is built through LoadObject1,
  // called from GroupObject0; the named-only object k 3 gets LoadObject3, called from main.
  Poly(*drawing)->AddPoint(0, 0, 'L');  // k 0, ungrouped and unnamed: inline
  ObjectClass* named = Poly(*drawing);  // k 1, grouped and named
  named->SetName("Front");
  named->groupId = group;
  ObjectClass* plain = Poly(*drawing);  // k 2, grouped
  plain->groupId = group;
  Poly(*drawing)->SetName("Back");  // k 3, named only

  // main() runs the inline object first, then the group functions, the named object and finally
  // LoadGroup1, which selects the group_obj entries, groups them and names the group.
  const std::string text = SavedText();
  EXPECT_NE(text.find("selection current_selection;\r\n\r\nobject group_obj[2];\r\n\r\n"
                      "GroupObject0()\r\n{\r\n  LoadObject1();\r\n  group_obj[0]=current_object;\r\n}\r\n\r\n\r\n"
                      "GroupObject1()\r\n{\r\n  if (is_function"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n\r\n  group_obj[1]=current_object;\r\n}\r\n\r\n"
                      "  LoadGroup1()\r\n{\r\n  current_selection=newselection(\"OBJECT\");\r\n"
                      "  select(current_selection,group_obj[0]);\r\n  select(current_selection,group_obj[1]);\r\n"
                      "group(current_selection);\r\n  deselect(current_selection);\r\n"
                      "  name_group(group_obj[0],\"Set \\\"A\\\"\");\r\n  }\r\n\r\n\r\nLoadObject1()\r\n{\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nLoadObject3()\r\n{\r\n"), std::string::npos);
  const std::size_t main = text.find("main()\r\n{\r\n");
  ASSERT_NE(main, std::string::npos);
  const std::string body = text.substr(main);
  EXPECT_NE(body.find("  addpoint(0,0,\"LINE\");\r\n\r\n  GroupObject0();\r\n  GroupObject1();\r\n"
                      "  LoadObject3();\r\n  LoadGroup1();\r\n  if (is_function"),
            std::string::npos);
  // LoadObject1 is reached only through GroupObject0, so main() never names it.
  EXPECT_EQ(CountOf(body, "LoadObject1"), 0u);
}

// An insert whose symbol is not in the library cannot load it: the file keeps
// the insert with its symbol name and calls no function that does not exist.
TEST(SaveFileText, InsertOfAMissingSymbol) {
  ScopedCurrentDrawing drawing;
  // "Gone" is added twice, but MissingSymbols reports each name once, in the order first met.
  for (const char* name : {"Gone", "Gone", "Lost"}) {
    ObjectClass* insert = drawing->AddObject('I');
    insert->SetSymbolName(name);
    insert->AddPoint(1, 1, 'L');
  }
  testsupport::ScopedTempDir dir;
  SaveFile writer((dir.path() / "a.ves").string());
  ASSERT_TRUE(writer.WriteDrawing(0, 0, 1));
  EXPECT_EQ(writer.MissingSymbols(), (std::vector<AnsiString>{"Gone", "Lost"}));
  const std::string text = testsupport::ReadFileBytes(dir.path() / "a.ves");
  EXPECT_EQ(CountOf(text, "LoadSymbol"), 0u);
  EXPECT_EQ(CountOf(text, "block_loaded"), 0u);
  // Two inserts, each written in both branches, give four lines.
  EXPECT_EQ(CountOf(text, "newobject(\"SYMBOL\",\"Gone\","), 4u);
}

TEST(SaveFileText, ObjectsOfUnknownKindAreLeftOut) {
  ScopedCurrentDrawing drawing;
  // An object of kind 'Q' writes no point lines at all.
  drawing->AddObject('Q')->AddPoint(9, 9, 'L');
  EXPECT_EQ(CountOf(SavedText(), "addpoint"), 0u);
}

}  // namespace
