/*
 * Checks MacroSaveFile, which writes a resize macro from the current drawing and the global
 * MacroResizeInfo options. Each test clears the global options with ResizeInfoGuard, builds the
 * same drawing with BuildDrawing, adds options, and writes the file with WrittenMacro. The output
 * is then checked in one of four ways: against golden files, by fragments that must or must not
 * appear, by parsing it, and by running it headless with recorded answers to see which objects it
 * makes. OptionOwnsObject is also called directly to show which objects an option takes.
 */
#include "builtins/macro_save_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "macro/macro_hosts.h"
#include "macro/parse_source.h"
#include "tests/builtins/builtin_test_run.h"
#include "macro/macro_scanner.h"
#include "model/drawing.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"

using testsupport::ScopedCurrentDrawing;

namespace {

// Empties the global settings before and after each test.
class ResizeInfoGuard {
 public:
  // Clearing in both the constructor and the destructor keeps options left by one case from
  // reaching the next, even when a case fails. Copying is deleted so that only one guard does the
  // clearing.
  ResizeInfoGuard() { MacroResizeInfo.Clear(); }
  ~ResizeInfoGuard() { MacroResizeInfo.Clear(); }
  ResizeInfoGuard(const ResizeInfoGuard&) = delete;
  ResizeInfoGuard& operator=(const ResizeInfoGuard&) = delete;
};

// The parameters take the object name before the picture, but the struct is built as title, layer,
// picture, object name.
void AddOption(const char* title, int layer, const char* objectName = "", const char* picture = "") {
  MacroResizeInfo.Options.Append(new MacroResizeDataType{title, layer, picture, objectName});
}

// Every point is added as 'L' and the last is then retyped 'O'. Pieces are blue unless a caller
// recolours them.
ObjectClass* AddPiece(DrawingData& d, const char* name, int layer, std::vector<std::pair<double, double>> points) {
  ObjectClass* piece = d.AddObject('P');
  piece->SetName(name);
  piece->layer = layer;
  piece->color = ColorFromName("BLUE");
  for (const auto& [x, y] : points) piece->AddPoint(x, y, 'L');
  piece->LastPoint()->type = 'O';
  return piece;
}

// Layer 1: "Front" (grouped with a "Facing" on layer 3), "Back", an unnamed
// black piece and an insert; layer 2: two "Sleeve" pieces and a "Cuff".
void BuildDrawing(DrawingData& d) {
  // The insert below refers to this "Button" symbol by name, which makes the writer emit a symbol
  // load.
  auto symbol = std::make_unique<SymbolClass>("Button");
  ObjectClass* part = symbol->AddObject('P');
  part->AddPoint(0, 0, 'L');
  part->AddPoint(0.5, 0, 'O');
  d.AddSymbol(std::move(symbol));

  // The group holds Front on layer 1 and Facing on layer 3, so ownership by group reaches across
  // layers.
  const int group = d.NewGroup();
  d.SetGroupName(group, "Front set");
  AddPiece(d, "Front", 1, {{0, 0}, {10, 0}, {10, 20}})->groupId = group;
  AddPiece(d, "Facing", 3, {{1, 1}, {2, 18}})->groupId = group;
  AddPiece(d, "Back", 1, {{12, 0}, {22, 0}, {22, 20}});
  // The black piece holds the lowest and leftmost point on layer 1, -2.5 and -1, which gives the
  // origin that the edge cases expect.
  ObjectClass* black = AddPiece(d, "", 1, {{-2.5, -1}, {4, -1}});
  black->color = ColorFromName("BLACK");
  ObjectClass* insert = d.AddObject('I');
  insert->SetSymbolName("Button");
  insert->layer = 1;
  insert->AddPoint(5, 5, 'L');
  AddPiece(d, "Sleeve", 2, {{30, 0}, {40, 0}, {35, 15}});
  AddPiece(d, "Sleeve", 2, {{30, 20}, {40, 20}});
  AddPiece(d, "Cuff", 2, {{50, 0}, {55, 3.5}});
  // Extents are recomputed after all points exist, so the writer sees current boxes.
  d.RecomputeExtents();
}

// The temporary folder is removed when this returns, after its bytes have been read.
std::string WrittenMacro() {
  testsupport::ScopedTempDir dir;
  const std::string path = (dir.path() / "resize.mac").string();
  MacroSaveFile writer(path);
  EXPECT_TRUE(writer.WriteDrawing(0, 0, 14.3)) << writer.Message();
  return testsupport::ReadFileBytes(path);
}

// The actual text is written to the output folder first, so a mismatch can be opened and compared
// by hand.
void ExpectGolden(const std::string& text, const std::string& name) {
  testsupport::WriteFileBytes(VESTREL_TEST_OUTPUT_DIR "/" + name, text);
  // Compared whole, reported by name: the texts are long.
  EXPECT_TRUE(text == testsupport::ReadFileBytes(VESTREL_TEST_DATA_DIR "/builtins/" + name))
      << name << " differs from the golden text; written to " VESTREL_TEST_OUTPUT_DIR "/" + name;
}

// Fills every setting except the options, which each case adds itself.
void SetInputs(int type, bool align) {
  MacroResizeInfo.Header = "Coat";
  MacroResizeInfo.ResizeType = type;
  MacroResizeInfo.Align = align;
  MacroResizeInfo.HorzCaption = "Width";
  MacroResizeInfo.VertCaption = "Length";
  MacroResizeInfo.HorzPict = "/pictures/width";
  MacroResizeInfo.VertPict = "/pictures/length.jpg";
}

TEST(MacroSaveFile, GoldenMacros) {
  const struct {
    const char* file;
    std::function<void()> project;
  } projects[] = {
      {"resize_one_layer.mac",
       [] {
         // One whole-layer option on layer 1 with a picture.
         SetInputs(kResizeProportional, true);
         AddOption("Bodice", 1, "", "/pictures/bodice.bmp");
       }},
      {"resize_one_object.mac",
       [] {
         // One whole-layer option and one option that takes only the objects named Front on the
         // same layer.
         SetInputs(kResizeHorizontal, false);
         AddOption("Bodice", 1);
         AddOption("Front only", 1, "Front");
       }},
      {"resize_two_layers.mac",
       [] {
         // Options on layers 1 and 2, both whole-layer and by object name, with and without
         // pictures.
         SetInputs(kResizeBoth, true);
         AddOption("Bodice", 1, "", "/pictures/bodice.bmp");
         AddOption("Front", 1, "Front", "/pictures/front.jpg");
         AddOption("Back", 1, "Back");
         AddOption("Sleeves", 2, "", "/pictures/sleeve.jpg");
         AddOption("Sleeve", 2, "Sleeve");
         AddOption("Cuff", 2, "Cuff");
       }},
  };
  for (const auto& p : projects) {
    ResizeInfoGuard info;
    ScopedCurrentDrawing drawing;
    BuildDrawing(*drawing);
    p.project();
    const std::string text = WrittenMacro();
    ExpectGolden(text, p.file);
    // The flag starts true, so this check passes only if ParseSource sets it false for the written
    // text.
    bool syntaxError = true;
    ParseSource(text, true, syntaxError);
    EXPECT_FALSE(syntaxError) << p.file << ": " << SyntaxErrorMessage() << " line " << ScanLine;
  }
}

// The has list holds fragments that must appear in the written macro, and the lacks list holds
// fragments that must not.
struct EdgeCase {
  const char* what;
  std::function<void(DrawingData&)> build;
  std::vector<std::string> has;
  std::vector<std::string> lacks;
};

TEST(MacroSaveFile, EdgeCases) {
  const EdgeCase cases[] = {
      {"resize type 0 with align: start values and moves, no resize",
       [](DrawingData&) {
         // With kResizeNone the scales stay at 100 and the objects are only moved by the negated
         // origin. No resize_obj call or dialog is written.
         SetInputs(kResizeNone, true);
         AddOption("Bodice", 1);
       },
       {"    x_scale = 100;\r\n    y_scale = 100;\r\n", "    move_obj(group_obj[0], -orig_x, -orig_y);\r\n",
        "    move_obj(current_object, -orig_x, -orig_y);\r\n"},
       {"    resize_obj(", "picture_input", "dialog_box"}},
      {"an unnamed object left of and below the origin moves by one sign",
       [](DrawingData&) {
         // The origin comes from the black piece's point, -2.5 and -1. The move back is written
         // with the negated literals 2.5 and 1, never as a double minus or as the raw negative
         // values.
         SetInputs(kResizeProportional, true);
         AddOption("Bodice", 1);
       },
       {"    orig_x = -2.5;\r\n    orig_y = -1;\r\n",
        "    resize_obj(current_object, x_scale, y_scale, orig_x, orig_y);\r\n"
        "    move_obj(current_object, 2.5, 1);\r\n"},
       {"--", ", -2.5, -1);"}},
      {"symbols are loaded by the functions the file defines",
       [](DrawingData&) { AddOption("Bodice", 1); },
       {"\r\nLoadSymbol1()\r\n{\r\n", "  y_scale = 1;\r\n  LoadSymbol1();\r\n  back_clicked = 1;\r\n"},
       {"LoadSymbol2", "LoadSymbolNotFound"}},
      {"black objects as black in both branches, no layers or arrows",
       [](DrawingData& d) {
         // An arrow on the first object's first point still writes no addarrow or arrow_break. The
         // expected fragments show the blue pieces as both a number and a name, the black piece as
         // 0 and "BLACK", and the insert as a SYMBOL newobject.
         d.FirstObject()->FirstPoint()->NewArrow(1, 1, "a");
         AddOption("Bodice", 1);
       },
       {"   current_object=newobject(\"POLY\" );\r\n\t\tset_obj_line(current_object, \"SOLID_LINE\");\r\n"
        "\t\tset_obj_pattern(current_object, \"NONE\");\r\n"
        "\t\tset_obj_color(current_object,0);\r\n    }\r\n  else\r\n    {\r\n"
        "   current_object=newobject(\"POLY\" );\r\n\t\tset_obj_line(current_object, \"SOLID_LINE\");\r\n"
        "\t\tset_obj_pattern(current_object, \"NONE\");\r\n"
        "\t\tset_obj_color(current_object,\"BLACK\");\r\n    }\r\n",
        "\t\tset_obj_color(current_object,12582912);\r\n", "\t\tset_obj_color(current_object,\"BLUE\");\r\n",
        "   current_object=newobject(\"SYMBOL\",\"Button\",0,1,1,16777216,\"NONE\",\"SOLID_LINE\");\r\n"},
       {"addarrow", "arrow_break"}},
      {"titles and captions escaped in every use",
       [](DrawingData&) {
         // Quotes and backslashes are escaped in the header, titles and captions. For a picture,
         // only the file name after the last slash reaches add_pict_item.
         SetInputs(kResizeDisproportional, false);
         MacroResizeInfo.Header = "Coat \"A\"";
         MacroResizeInfo.HorzCaption = "W\\idth";
         AddOption("Bo\"dice", 1, "", "C:/pict\"ures/bodice.bmp");
         AddOption("Sl\\eeves", 2);
         AddOption("Sle\"eve", 2, "Sleeve");
         AddOption("Cuff", 2, "Cuff");
       },
       {"  start_pict_dialog(\"Coat \\\"A\\\"\");\r\n  add_pict_item(\"Bo\\\"dice\", \"bodice.bmp\");\r\n"
        "  add_pict_item(\"Sl\\\\eeves\", \"\");\r\n  run_pict(\"Next\");\r\n",
        "      start_picture_input(\"Bo\\\"dice\");\r\n      add_picture_input(\"W\\\\idth\", x_scale, \"width\");\r\n"
        "      add_picture_input(\"Length\", y_scale, \"length\");\r\n      run_picture_input();\r\n",
        "      dialog_box(\"Bo\\\"dice\",\"W\\\\idth\",x_scale,\"Length\", y_scale);\r\n",
        "  start_pict_dialog(\"Sl\\\\eeves\");\r\n  add_pict_item(\"Sle\\\"eve\", \"\");\r\n",
        "  if (run_pict(\"Back\",\"Next\"))\r\n    {\r\n    result=get_pict_result();\r\n    }\r\n  else\r\n"
        "  \t {\r\n    result = -1;\r\n  \t back_clicked = 1;\r\n  \t }\r\n    if (result == 0)\r\n"},
       {}},
      {"an object option owns the group partners of its objects on other layers",
       [](DrawingData&) {
         // Front only takes Front and, through the group, Facing on layer 3, so both group objects
         // and the group load are written for that choice. The expected lacks list leaves out the
         // LoadObject3 and LoadObject5 calls.
         SetInputs(kResizeNone, false);
         AddOption("Bodice", 1);
         AddOption("Front only", 1, "Front");
       },
       {"    GroupObject0();\r\n    GroupObject1();\r\n    LoadGroup1();\r\n    result = 0;\r\n"},
       {"    LoadObject3();", "    LoadObject5();"}},
      {"an option without points writes a box of 0",
       [](DrawingData&) {
         // Layer 7 has no objects, so the box is 0 by 0 and the written origin, sizes and divisor
         // are all 0.
         SetInputs(kResizeHorizontal, false);
         AddOption("Empty", 7);
       },
       {"    orig_x = 0;\r\n    orig_y = 0;\r\n    x_scale = CheckFromMetric(0);\r\n    y_scale = CheckFromMetric(0);\r\n",
        "    x_scale = CheckToMetric(x_scale)/0;\r\n    y_scale = x_scale;\r\n"},
       {}},
      {"no whole-layer option: the loop, the symbol loads and the zoom only",
       [](DrawingData&) { AddOption("Front only", 1, "Front"); },
       {"  back_clicked = 0;\r\n  }\r\n  run_command(\"ZOOMALL\");}\r\n"},
       {"if (result"}},
  };
  // Every case starts from cleared options and a freshly built drawing before its own build step
  // runs.
  for (const EdgeCase& c : cases) {
    ResizeInfoGuard info;
    ScopedCurrentDrawing drawing;
    BuildDrawing(*drawing);
    c.build(*drawing);
    const std::string text = WrittenMacro();
    for (const std::string& line : c.has) EXPECT_NE(text.find(line), std::string::npos) << c.what << "\n" << line;
    for (const std::string& part : c.lacks) EXPECT_EQ(text.find(part), std::string::npos) << c.what << "\n" << part;
  }
}

TEST(MacroSaveFile, OwnershipByLayerNameAndGroup) {
  ScopedCurrentDrawing drawing;
  BuildDrawing(*drawing);
  testsupport::ScopedTempDir dir;
  MacroSaveFile writer((dir.path() / "x.mac").string());
  const MacroResizeDataType wholeLayer{"L1", 1, "", ""};
  const MacroResizeDataType front{"F", 1, "", "Front"};
  const MacroResizeDataType frontElsewhere{"F", 2, "", "Front"};
  std::string owned[3];
  for (const ObjectClass* object : drawing->Objects()) {
    // Unnamed objects are listed as "-" so that they still count in the expected strings.
    const std::string name = object->Name().empty() ? "-" : object->Name();
    if (writer.OptionOwnsObject(*object, wholeLayer, false, false)) owned[0] += name + " ";
    if (writer.OptionOwnsObject(*object, front, true, false)) owned[1] += name + " ";
    if (writer.OptionOwnsObject(*object, frontElsewhere, true, false)) owned[2] += name + " ";
  }
  // The group search finds the partner on layer 3.
  EXPECT_EQ(owned[0], "Front Facing Back - - ");
  // The name option takes Front and its group partner but no other layer 1 object.
  EXPECT_EQ(owned[1], "Front Facing ");
  // The same name on layer 2 takes nothing: the option's layer must match as well as the name.
  EXPECT_EQ(owned[2], "");
}

// The two-layer macro run headless: the recorded answers choose "Sleeves", then
// "Sleeve", and give the new width 20 and height 30. Only the two "Sleeve"
// objects are made, scaled about the lower left of their points (box 30,0 to
// 40,20: by 2 and 1.5) and moved to 0,0.
TEST(MacroSaveFile, GeneratedMacroMakesOnlyTheChosenOption) {
  ResizeInfoGuard info;
  std::string text;
  {
    ScopedCurrentDrawing source;
    BuildDrawing(*source);
    SetInputs(kResizeBoth, true);
    AddOption("Bodice", 1);
    AddOption("Sleeves", 2);
    AddOption("Sleeve", 2, "Sleeve");
    AddOption("Cuff", 2, "Cuff");
    text = WrittenMacro();
  }
  ScopedCurrentDrawing target;
  // The guard turns replay mode on for the run and off again even when an assertion returns early.
  struct ReplayGuard {
    ReplayGuard() { MacroReplayMode = true; }
    ~ReplayGuard() { MacroReplayMode = false; }
  } replay;
  RecordedMacroStyles = {1, 0};
  RecordedMacroMeasures = {{20, 30}};
  const auto run = builtintest::RunProgram(text);
  ASSERT_EQ(run->error, "");
  std::vector<std::string> shapes;
  for (const ObjectClass* object : target->Objects()) {
    std::string shape = object->Name() + ":";
    for (const PointClass* point : object->Points())
      shape += " " + PatternNumberText(point->x) + "," + PatternNumberText(point->y);
    shapes.push_back(shape);
  }
  // Scaled about 30,0 by 2 and 1.5: 40,0 becomes 20,0; 35,15 becomes 10 and 22.5; 30,20 becomes
  // 0,30.
  EXPECT_EQ(shapes, (std::vector<std::string>{"Sleeve: 0,0 20,0 10,22.5", "Sleeve: 0,30 20,30"}));
}

}  // namespace
