// Round trips of pattern files: a drawing saved through the save road, run as a
// macro into a fresh drawing (as Open does), compared with the original, and
// saved again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "builtins/save_file.h"
#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "model/drawing.h"
#include "model/drawing_yaml.h"
#include "tests/builtins/builtin_test_run.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"

using testsupport::ScopedCurrentDrawing;

namespace {

// Every number here has at most six significant digits: the file's precision.
void AddPiece(DrawingData& d) {
  ObjectClass* piece = d.AddObject('P');
  piece->SetName("Front \"12\"");
  piece->color = DrawColor{false, 12, 34, 56};
  piece->layer = 1;
  piece->SetLineWidth(2);
  piece->SetLineStyle(3);
  piece->pattern = PatternType("SLASH");
  PointClass* neck = piece->AddPoint(0, 0, 'L');
  neck->SetName("CF neck");
  neck->SetNotch(1);
  neck->NotchDir = true;
  neck->NewArrow(0.25, -0.125, "neck");
  neck->Arrow()->SetBreakPoint(3, 0.5, -0.25);
  neck->Arrow()->SetBreakPoint(7, 1.125, 0.002);
  piece->AddPoint(0, 10.375, 'X');
  piece->AddPoint(4.5, 10, 'C');
  piece->AddPoint(4, 6, 'L')->SetNotch(4);
  piece->AddPoint(6, -1250.5, 'L')->NewArrow(1, 0, "");
  piece->AddPoint(1234560, 0.001, 'O');
  piece->AddPlaidPoint(1, 1);
  piece->SetMainPlaidPoint(piece->AddPlaidPoint(2, 3));
  piece->fillPicture = PictureObjectData{"tweed.bmp", true, false, true, 0.5, 2};
}

void AddMarkerPieces(DrawingData& d) {
  for (int copy : {2, 3}) {
    ObjectClass* piece = d.AddObject('m');
    piece->copyNumber = copy;
    piece->color = ColorFromName("BLUE");
    piece->layer = 4;
    testsupport::AddPoints(piece, "LLLO", {{0, 0}, {3, 0}, {3, 2}, {0, 2}});
  }
}

void AddTexts(DrawingData& d) {
  for (const char* words : {"say \"hi\"", "C:\\pattern\\", "two\nlines", "\xe9l\xe9gant"}) {
    ObjectClass* text = d.AddObject('T');
    text->SetText(words);
    text->SetAngle(0.5);
    text->size = 0.75;
    text->width = 0.5;
    text->color = ColorFromName("RED");
    text->pattern = PatternType("SOLID");
    text->SetLineStyle(1);
    text->layer = 3;
    text->AddPoint(1, 2, 'L');
  }
}

void AddDimensions(DrawingData& d) {
  int style = 0;
  for (int kind : {'A', 'H', 'V'}) {
    ObjectClass* dim = d.AddObject('D');
    dim->DimType = kind;
    dim->SetLineStyle(style++);
    dim->color = kind == 'A' ? ColorFromName("BLACK") : ColorFromName("CYAN");
    dim->layer = 2;
    testsupport::AddPoints(dim, "LLL", {{0, -1}, {6, -1}, {3, -2}});
  }
}

void SetDrawingState(DrawingData& d) {
  d.Layer(1).name = "Pieces \"A\"";
  d.Layer(1).color = ColorFromName("LIGHTRED");
  d.Layer(2).locked = true;
  d.Layer(3).cutratio = 0;
  d.Layer(4).cutratio = 2;
  d.Layer(5).layerOn = 0;
  d.Layer(6).color = DrawColor{false, 1, 2, 3};
  d.Color = ColorFromName("GREEN");
  d.FillPattern = PatternType("HATCH");
  d.LineStyle = 2;
  d.GridOn = true;
  d.MarkerAreaOn = true;
  d.MarkerArea.width = 58.5;
  d.MarkerArea.fabricName = "Wool \"tweed\"";
  d.MarkerArea.styleName = "Coat\\12";
  d.MarkerArea.notes = {"First", "two\nlines", ""};
}

// The fixture without groups and symbols; an insert whose symbol is missing.
void BuildPlainFixture(DrawingData& d) {
  AddPiece(d);
  AddMarkerPieces(d);
  AddTexts(d);
  AddDimensions(d);
  ObjectClass* insert = d.AddObject('I');
  insert->SetSymbolName("Missing");
  insert->AddPoint(2, 5, 'L');
  SetDrawingState(d);
}

AnsiString YamlOf(const DrawingData& d) { return DrawingToYaml(&d, false)->JoinLines(); }

// What the drawing's YAML leaves out, as text for comparison.
std::string Extras(const DrawingData& d) {
  std::string out;
  for (const ObjectClass* object : d.Objects()) {
    out += std::string(1, static_cast<char>(object->type)) + std::to_string(object->copyNumber) + " " +
           object->pattern.Name() + std::to_string(object->GetLineStyle()) + std::to_string(object->GetLineWidth());
    for (const PointClass* plaid : object->PlaidPoints())
      out += " plaid " + PatternNumberText(plaid->x) + "," + PatternNumberText(plaid->y) +
             (plaid == object->MainPlaidPoint() ? "*" : "");
    const PictureObjectData& p = object->fillPicture;
    out += " fill " + p.name + std::to_string(p.flag1) + std::to_string(p.flag2) + std::to_string(p.flag3) +
           PatternNumberText(p.value1) + PatternNumberText(p.value2) + "\n";
  }
  out += "colour " + std::to_string(ColorToInt(d.Color)) + " " + d.FillPattern.Name() + std::to_string(d.LineStyle);
  out += " marker " + PatternNumberText(d.MarkerArea.width) + d.MarkerArea.fabricName + "|" + d.MarkerArea.styleName;
  for (const AnsiString& note : d.MarkerArea.notes) out += "|" + note;
  return out;
}

// Runs a pattern file into the current drawing as Open does; the system host
// keeps what the file sets of the view.
std::unique_ptr<builtintest::Run> OpenPatternFile(const std::string& path, std::shared_ptr<MacroAutoRunSystem> system) {
  const AnsiString text = testsupport::ReadFileBytes(path);
  EXPECT_FALSE(text.empty());
  return builtintest::RunProgram(text, std::move(system));
}

class PatternRoundTrip : public ::testing::Test {
 protected:
  PatternRoundTrip() { services.system.FileWriters.WritePattern = &WritePatternFile; }

  // Saves the current drawing to `path` as the Save command does.
  bool Save(const std::string& path) {
    services.system.SetFileName(path);
    return services.system.SaveCurrentFile();
  }

  testsupport::CoreServices services;
  testsupport::ScopedTempDir dir;
};

TEST_F(PatternRoundTrip, SaveOpenAndSaveAgainGiveTheSameDrawingAndBytes) {
  const std::string first = (dir.path() / "first.ves").string();
  const std::string second = (dir.path() / "second.ves").string();
  services.system.viewOriginX = -2.5;
  services.system.viewOriginY = 0.0004;
  services.system.viewScale = 14.3;

  AnsiString originalYaml;
  std::string originalExtras;
  {
    ScopedCurrentDrawing original;
    BuildPlainFixture(*original);
    original->Modified = true;
    originalYaml = YamlOf(*original);
    originalExtras = Extras(*original);
    ASSERT_TRUE(Save(first));
    EXPECT_FALSE(original->Modified);
  }
  // The save names the missing symbol.
  EXPECT_EQ(services.dialogs.shown, (std::vector<AnsiString>{"Inform Saved without the missing symbols: Missing|Vestrel"}));

  ScopedCurrentDrawing reopened;
  auto system = std::make_shared<MacroAutoRunSystem>();
  const auto run = OpenPatternFile(first, system);
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(YamlOf(*reopened), originalYaml);
  EXPECT_EQ(Extras(*reopened), originalExtras);
  EXPECT_TRUE(system->GridShown);
  EXPECT_TRUE(system->MarkerAreaShown);
  EXPECT_EQ(system->OriginX, -2.5);
  EXPECT_EQ(system->OriginY, 0);
  EXPECT_EQ(system->Scale, 14.3);

  // The reopened drawing, saved with the view and switches the file set (as the
  // program's own host applies them), gives the same bytes.
  services.system.viewOriginY = 0;
  reopened->GridOn = system->GridShown;
  reopened->MarkerAreaOn = system->MarkerAreaShown;
  ASSERT_TRUE(Save(second));
  EXPECT_EQ(testsupport::ReadFileBytes(second), testsupport::ReadFileBytes(first));
}

// A failed save is reported with the system's reason, leaves the drawing modified
// and the old file whole.
TEST_F(PatternRoundTrip, FailedSaveKeepsTheOldFileAndTheModifiedDrawing) {
  ScopedCurrentDrawing drawing;
  BuildPlainFixture(*drawing);
  drawing->Modified = true;
  const std::filesystem::path target = dir.path() / "locked.ves";
  testsupport::WriteFileBytes(target, "old bytes");
  std::filesystem::permissions(target, std::filesystem::perms::owner_read);
  const std::filesystem::path nowhere = dir.path() / "no such folder" / "new.ves";

  const std::pair<std::filesystem::path, std::string> cases[] = {
      {target, " (Permission denied)"}, {nowhere, " (No such file or directory)"}};
  for (const auto& [path, reason] : cases) {
    services.dialogs.shown.clear();
    EXPECT_FALSE(Save(path.string())) << path;
    EXPECT_TRUE(drawing->Modified);
    ASSERT_EQ(services.dialogs.shown.size(), 1u);
    EXPECT_EQ(services.dialogs.shown[0], "Error Can not write to file " + path.string() + reason);
  }
  std::filesystem::permissions(target, std::filesystem::perms::owner_all);
  EXPECT_EQ(testsupport::ReadFileBytes(target), "old bytes");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  // Nothing but the old file, its backup copy and no temporary file is left.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_LE(entries, 2u);
}

// An object's kind, colour and outline, without its name.
std::string Shape(const ObjectClass& object) {
  std::string shape = std::string(1, static_cast<char>(object.type)) + std::to_string(ColorToInt(object.color));
  for (const PointClass* point : object.Points())
    shape += " " + PatternNumberText(point->x) + "," + PatternNumberText(point->y) + static_cast<char>(point->type);
  return shape;
}

// "group name: member names, sorted", one line per group with members, sorted.
std::string GroupsOf(const DrawingData& d) {
  std::vector<std::string> lines;
  for (const pGroupClass& group : d.Groups) {
    std::vector<std::string> members;
    for (int n = 1; const ObjectClass* member = d.GroupMember(group->id, n); ++n)
      members.push_back(member->Name() + "=" + Shape(*member));
    if (members.empty()) continue;
    std::sort(members.begin(), members.end());
    std::string line = group->Name() + ":";
    for (const std::string& member : members) line += " " + member;
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// "symbol name: part names and shapes in order", one line per symbol, sorted.
std::string SymbolsOf(const DrawingData& d) {
  std::vector<std::string> lines;
  for (const SymbolClass* symbol : d.Symbols) {
    std::string line = symbol->Name() + ":";
    for (const ObjectClass* part : symbol->Parts()) line += " [" + part->Name() + " " + Shape(*part) + "]";
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

ObjectClass* AddOutlineNamed(DrawingData& d, const char* name, double x) {
  ObjectClass* object = testsupport::AddOutline(d, "LLO", {{x, 0}, {x + 1, 0}, {x + 1, 2}});
  object->SetName(name);
  object->color = ColorFromName("MAGENTA");
  return object;
}

// Groups and symbols: `groups` groups (the first with a named and an unnamed
// member) and `symbols` symbols made from the drawing's own objects, with inserts.
void BuildGroupedFixture(DrawingData& d, int groups, int symbols) {
  BuildPlainFixture(d);
  const char* groupNames[] = {"Set \"A\"", "Set B"};
  for (int g = 0; g < groups; ++g) {
    const int id = d.NewGroup();
    d.SetGroupName(id, groupNames[g]);
    AddOutlineNamed(d, g == 0 ? "Sleeve" : "Cuff", 10.0 * g)->groupId = id;
    if (g == 0) testsupport::AddOutline(d, "LL", {{-3, -3}, {-4, -4}})->groupId = id;
  }
  const char* symbolNames[] = {"But\\ton", "Star"};
  for (int s = 0; s < symbols; ++s) {
    std::vector<ObjectClass*> parts = {AddOutlineNamed(d, "part", 20.0 + s)};
    if (s == 0) parts.push_back(AddOutlineNamed(d, "part 2", 30));
    d.DefineSymbol(parts, symbolNames[s], 1, 0.5);
    for (ObjectClass* part : parts) d.DeleteObject(part);
    ObjectClass* insert = d.AddObject('I');
    insert->SetSymbolName(symbolNames[s]);
    insert->size = 2;
    insert->AddPoint(5, 5 + s, 'L');
  }
}

TEST_F(PatternRoundTrip, GroupsAndSymbolsComeBackWhole) {
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    const std::string first = (dir.path() / "first.ves").string();
    std::string groups;
    std::string symbols;
    AnsiString yaml;
    {
      ScopedCurrentDrawing original;
      BuildGroupedFixture(*original, count, count);
      groups = GroupsOf(*original);
      symbols = SymbolsOf(*original);
      yaml = YamlOf(*original);
      ASSERT_TRUE(Save(first));
    }
    ScopedCurrentDrawing reopened;
    const auto run = OpenPatternFile(first, std::make_shared<MacroAutoRunSystem>());
    ASSERT_EQ(run->error, "");
    EXPECT_EQ(GroupsOf(*reopened), groups);
    EXPECT_EQ(SymbolsOf(*reopened), symbols);
    // Only group ids and the order of groups and symbols may change: with one of
    // each, nothing does.
    if (count == 1) {
      EXPECT_EQ(YamlOf(*reopened), yaml);
      const std::string second = (dir.path() / "second.ves").string();
      ASSERT_TRUE(Save(second));
      EXPECT_EQ(testsupport::ReadFileBytes(second), testsupport::ReadFileBytes(first));
    }
  }
}

// Drawings that each hold one state a pattern file must carry. Every one is
// saved, opened into a fresh drawing and saved again: the two files are the same
// bytes, and the reopened drawing is the original one.
struct StateCase {
  const char* what;
  std::function<void(DrawingData&)> build;
  // What the file cannot carry, changed in the original as reopening changes it.
  std::function<void(DrawingData&)> carried = nullptr;
};

void GroupOf(DrawingData& d, std::initializer_list<ObjectClass*> members) {
  const int id = d.NewGroup();
  for (ObjectClass* member : members) member->groupId = id;
}

const StateCase kStates[] = {
    {"a black piece on a red layer stays black",
     [](DrawingData& d) {
       d.Layer(1).color = ColorFromName("RED");
       ObjectClass* piece = testsupport::AddOutline(d, "LLO", {{0, 0}, {4, 0}, {4, 3}});
       piece->layer = 1;
       piece->color = ColorFromName("BLACK");
       ObjectClass* dim = d.AddObject('D');
       dim->color = ColorFromName("BLACK");
       testsupport::AddPoints(dim, "LLL", {{0, -1}, {6, -1}, {3, -2}});
     }},
    {"use-layer colours: what a macro's negative colour number gives, and the plain one",
     [](DrawingData& d) {
       // A macro's color(-255) negates a colour, which gives the packed -1.
       d.Color = ColorFromInt(-1);
       testsupport::AddOutline(d, "LO", {{0, 0}, {1, 1}})->color = ColorFromInt(-1);
       testsupport::AddOutline(d, "LO", {{0, 0}, {2, 1}})->color = ColorFromName("USELAYERCOLOR");
     }},
    {"the symbol library keeps its order",
     [](DrawingData& d) {
       for (const char* name : {"Button", "Star", "Heart"}) {
         ObjectClass* part = testsupport::AddOutline(d, "LLO", {{0, 0}, {1, 0}, {1, 1}});
         d.DefineSymbol(std::vector<ObjectClass*>{part}, name, 0, 0);
         d.DeleteObject(part);
       }
     }},
    {"untyped points stay untyped, with their names, notches and arrows",
     [](DrawingData& d) {
       ObjectClass* piece = testsupport::AddOutline(d, "LLLO", {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
       int n = 0;
       for (PointClass* point : piece->Points())
         if (n++ % 2 == 0) point->type = 0;
       PointClass* last = piece->AddPoint(-1.5, 0.25, 0);
       last->SetName("hem");
       last->SetNotch(2);
       last->NotchDir = true;
       last->NewArrow(0.5, -0.25, "");
       last->Arrow()->SetBreakPoint(3, 1, 0.125);
     }},
    {"locks and visibility of layers that share groups",
     [](DrawingData& d) {
       ObjectClass* onTwo = testsupport::AddOutline(d, "LO", {{0, 0}, {1, 0}});
       onTwo->layer = 2;
       ObjectClass* onThree = testsupport::AddOutline(d, "LO", {{0, 1}, {1, 1}});
       onThree->layer = 3;
       ObjectClass* alsoThree = testsupport::AddOutline(d, "LO", {{0, 2}, {1, 2}});
       alsoThree->layer = 3;
       ObjectClass* onFour = testsupport::AddOutline(d, "LO", {{0, 3}, {1, 3}});
       onFour->layer = 4;
       GroupOf(d, {onTwo, onThree});
       GroupOf(d, {alsoThree, onFour});
       d.Layer(2).locked = true;
       d.Layer(4).locked = true;
       d.Layer(4).layerOn = 0;
       d.Layer(3).layerOn = 0;
     }},
    {"a layer numbered other than its place comes back at its place; objects keep any layer number",
     [](DrawingData& d) {
       d.Layer(3).number = 7;
       d.Layer(3).name = "Numbered 7";
       d.Layer(3).color = ColorFromName("YELLOW");
       d.Layer(3).locked = true;
       for (int layer : {3, -1, 30}) testsupport::AddOutline(d, "LO", {{0, 0}, {1, 1}})->layer = layer;
     },
     [](DrawingData& d) { d.Layer(3).number = 3; }},
};

std::string WithoutGroupIds(const std::string& yaml) {
  std::string out;
  std::size_t start = 0;
  while (start < yaml.size()) {
    std::size_t end = yaml.find('\n', start);
    end = end == std::string::npos ? yaml.size() : end + 1;
    const std::string line = yaml.substr(start, end - start);
    if (line.find("GroupId: ") == std::string::npos) out += line;
    start = end;
  }
  return out;
}

TEST_F(PatternRoundTrip, EveryStateSurvivesSaveAndReopen) {
  const std::string first = (dir.path() / "first.ves").string();
  const std::string second = (dir.path() / "second.ves").string();
  for (const StateCase& c : kStates) {
    SCOPED_TRACE(c.what);
    AnsiString yaml;
    std::string groups;
    {
      ScopedCurrentDrawing original;
      c.build(*original);
      ASSERT_TRUE(Save(first));
      if (c.carried) c.carried(*original);
      yaml = YamlOf(*original);
      groups = GroupsOf(*original);
    }
    ScopedCurrentDrawing reopened;
    const auto run = OpenPatternFile(first, std::make_shared<MacroAutoRunSystem>());
    ASSERT_EQ(run->error, "");
    // Groups may come back under other ids; their members and names do not change.
    EXPECT_EQ(WithoutGroupIds(YamlOf(*reopened)), WithoutGroupIds(yaml));
    EXPECT_EQ(GroupsOf(*reopened), groups);
    ASSERT_TRUE(Save(second));
    EXPECT_EQ(testsupport::ReadFileBytes(second), testsupport::ReadFileBytes(first));
  }
}

// notch_type has no word for a notch kind outside 1-5 (a drawing's YAML or a
// macro can give one); such a kind draws nothing and is saved as no notch, so
// the file still runs to its end.
TEST_F(PatternRoundTrip, NotchKindsWithoutAWordAreSavedAsNone) {
  const std::string first = (dir.path() / "first.ves").string();
  const std::string second = (dir.path() / "second.ves").string();
  {
    ScopedCurrentDrawing original;
    ObjectClass* piece = testsupport::AddOutline(*original, "LLLO", {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    PointClass* point = piece->FirstPoint();
    for (const int kind : {6, 1, -3, 5}) {
      point->SetNotch(kind);
      point = point->Next();
    }
    ASSERT_TRUE(Save(first));
  }
  ScopedCurrentDrawing reopened;
  const auto run = OpenPatternFile(first, std::make_shared<MacroAutoRunSystem>());
  ASSERT_EQ(run->error, "");
  ASSERT_NE(reopened->FirstObject(), nullptr);
  std::vector<int> kinds;
  for (const PointClass* point : reopened->FirstObject()->Points()) kinds.push_back(point->GetNotch());
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 0, 5}));
  ASSERT_TRUE(Save(second));
  EXPECT_EQ(testsupport::ReadFileBytes(second), testsupport::ReadFileBytes(first));
}

}  // namespace
