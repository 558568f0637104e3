// The pre-designed garments the program ships: each runs to its end with the
// dialog's proposed measurements and with typed ones, in inches and in a metric
// display, and leaves its named pieces as closed marker pieces that lie apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/file_helpers.h"
#include "foundation/measure_table.h"
#include "model/areas.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/point.h"
#include "production/grading/piece_grading.h"
#include "tests/builtins/builtin_test_run.h"
#include "tests/builtins/shipped_garments.h"
#include "tests/support/model_builders.h"

namespace fs = std::filesystem;

namespace {

using shippedgarments::Garment;
using shippedgarments::kGarments;
using shippedgarments::kShipped;
using shippedgarments::RunGarment;

// The points on the fold line of each piece cut on the fold.
const std::map<std::string, std::vector<std::string>> kFoldPoints = {
    {"Skirt Front", {"Centre hem", "Centre waist"}},
    {"Skirt Back", {"Centre hem", "Centre waist"}},
    {"Bodice Front", {"Centre waist", "Centre neck"}},
    {"Bodice Back", {"Centre waist", "Centre neck"}},
};

struct Box {
  double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
  void Add(double x, double y) {
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

class MetricSystem : public MacroAutoRunSystem {
 public:
  bool GetUnitMode() override { return true; }
};

// A measurement table picked in the garment's first step that gives the waist,
// as the program's loader fills the variable its text names.
class WaistTableSystem : public MacroAutoRunSystem {
 public:
  explicit WaistTableSystem(double waist) : waist_(waist) {}
  bool LoadMeasurementTable(ParseMacro& macro, const AnsiString&) override {
    if (const pGenericVar waist = macro.GetVariableElement("waist", 0, nullptr)) waist->AssignNumber(waist_);
    return true;
  }

 private:
  double waist_;
};

// The marker pieces of the drawing by name, with their point boxes.
std::map<std::string, Box> Pieces(const DrawingData& drawing) {
  std::map<std::string, Box> pieces;
  for (const ObjectClass* object = drawing.FirstObject(); object; object = object->Next()) {
    if (object->type != 'm') continue;
    Box box;
    for (const PointClass* p : object->Points()) box.Add(p->x, p->y);
    pieces[object->Name()] = box;
  }
  return pieces;
}

// The box around an object's points (curve corners included).
Box PointBox(const ObjectClass& object) {
  Box box;
  for (const PointClass* p : object.Points()) box.Add(p->x, p->y);
  return box;
}

// The spread of a piece's grading steps at one size: the largest step less the
// smallest, across and along. Points without arrows follow the arrowed ones, so
// this is how much wider and taller the piece grows at that size.
std::pair<double, double> StepSpread(const ObjectClass& piece, int size) {
  double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
  for (const PointClass* p : piece.Points()) {
    if (!p->HasArrow()) continue;
    left = std::min(left, p->Arrow()->GetDx(size));
    right = std::max(right, p->Arrow()->GetDx(size));
    bottom = std::min(bottom, p->Arrow()->GetDy(size));
    top = std::max(top, p->Arrow()->GetDy(size));
  }
  return {right - left, top - bottom};
}

// The rows "label=value" of a value dialog as the automatic host shows it
// ("caption: row, row, ...").
std::vector<std::string> DialogRows(const std::string& shown) {
  std::vector<std::string> rows;
  for (std::size_t at = shown.find(": ") + 2; at < shown.size();) {
    const std::size_t end = std::min(shown.find(", ", at), shown.size());
    rows.push_back(shown.substr(at, end - at));
    at = end + 2;
  }
  return rows;
}

TEST(ShippedGarments, EveryGarmentFileIsCovered) {
  std::set<std::string> listed;
  for (const Garment& g : kShipped) listed.insert(g.file);
  for (const auto& entry : fs::recursive_directory_iterator(kGarments)) {
    if (entry.path().extension() == ".mac") {
      EXPECT_TRUE(listed.count(fs::relative(entry.path(), kGarments).string())) << entry.path();
    }
  }
}

TEST(ShippedGarments, DrawClosedMarkerPiecesThatLieApart) {
  for (const Garment& garment : kShipped) {
    testsupport::ScopedCurrentDrawing drawing;
    const auto run = RunGarment(garment);
    ASSERT_EQ(run->error, "") << garment.file;
    const auto pieces = Pieces(*drawing);
    ASSERT_EQ(pieces.size(), garment.pieces.size()) << garment.file;
    for (const std::string& name : garment.pieces) ASSERT_TRUE(pieces.count(name)) << garment.file << ": " << name;
    for (const ObjectClass* object = drawing->FirstObject(); object; object = object->Next()) {
      if (object->type != 'm') continue;
      EXPECT_NE(object->LastPoint()->type, 'O') << garment.file << ": " << object->Name() << " is open";
      // Curves count as chords: a piece that crosses itself or has no inside fails.
      EXPECT_GT(std::abs(SignedArea(object)), 10.0) << garment.file << ": " << object->Name();
    }
    for (auto a = pieces.begin(); a != pieces.end(); ++a)
      for (auto b = std::next(a); b != pieces.end(); ++b)
        EXPECT_FALSE(a->second.Overlaps(b->second)) << garment.file << ": " << a->first << " and " << b->first;
  }
}

// Each piece is grouped with its grain line and labels and with nothing else, so
// that the marker's commands and Grade carry them with it: every object besides
// the pieces shares the group of the one piece it lies on, a group holds one piece
// and is named after it, and every piece but a waistband has its grain line.
void ExpectPiecesGroupedWithTheirGrainLinesAndLabels(const DrawingData& drawing) {
  std::map<int, const ObjectClass*> pieceOfGroup;
  for (const ObjectClass* object = drawing.FirstObject(); object; object = object->Next()) {
    if (object->type != 'm') continue;
    EXPECT_NE(object->groupId, 0) << object->Name();
    EXPECT_TRUE(pieceOfGroup.emplace(object->groupId, object).second) << object->Name() << " shares its group";
    EXPECT_EQ(drawing.GroupName(object->groupId), object->Name());
  }
  std::map<const ObjectClass*, int> grainLines;
  for (const ObjectClass* object = drawing.FirstObject(); object; object = object->Next()) {
    if (object->type == 'm') continue;
    const std::string what = object->Name() + " " + object->text;
    const auto piece = pieceOfGroup.find(object->groupId);
    ASSERT_NE(piece, pieceOfGroup.end()) << what << " is grouped with no piece";
    const Box on = PointBox(*piece->second);
    const Box part = PointBox(*object);
    EXPECT_TRUE(on.left <= part.left && part.right <= on.right && on.bottom <= part.bottom && part.top <= on.top)
        << what << " lies off " << piece->second->Name();
    if (object->Name() == "Grain") ++grainLines[piece->second];
  }
  for (const auto& [group, piece] : pieceOfGroup)
    EXPECT_EQ(grainLines[piece], piece->Name() == "Waistband" ? 0 : 1) << piece->Name();
}

// Each garment, and the sample pattern saved from the skirt, which rebuilds its
// groups when it is opened.
TEST(ShippedGarments, EachPieceIsGroupedWithItsGrainLineAndLabels) {
  for (const Garment& garment : kShipped) {
    SCOPED_TRACE(garment.file);
    testsupport::ScopedCurrentDrawing drawing;
    ASSERT_EQ(RunGarment(garment)->error, "");
    ExpectPiecesGroupedWithTheirGrainLinesAndLabels(*drawing);
  }
  testsupport::ScopedCurrentDrawing sample;
  const fs::path pattern = fs::path(VESTREL_RESOURCES_DIR) / "patterns" / "Sample skirt.ves";
  ASSERT_EQ(builtintest::RunProgram(ReadTextFile(pattern.string()))->error, "");
  ASSERT_EQ(Pieces(*sample).size(), 3u);
  ExpectPiecesGroupedWithTheirGrainLinesAndLabels(*sample);
}

// A metric display shows and takes centimetres; the pieces are the same.
TEST(ShippedGarments, MetricMeasurementsDraftTheSamePieces) {
  for (const Garment& garment : kShipped) {
    testsupport::ScopedCurrentDrawing inches;
    ASSERT_EQ(RunGarment(garment)->error, "") << garment.file;
    const auto expected = Pieces(*inches);
    testsupport::ScopedCurrentDrawing metric;
    builtintest::Hosts hosts;
    hosts.system = std::make_shared<MetricSystem>();
    ASSERT_EQ(RunGarment(garment, hosts)->error, "") << garment.file;
    const auto got = Pieces(*metric);
    ASSERT_EQ(got.size(), expected.size()) << garment.file;
    for (const auto& [name, box] : expected) {
      EXPECT_NEAR(got.at(name).right - got.at(name).left, box.right - box.left, 1e-6) << garment.file << name;
      EXPECT_NEAR(got.at(name).top - got.at(name).bottom, box.top - box.bottom, 1e-6) << garment.file << name;
    }
  }
}

// The dialog names the display's unit in every label, and asks the marker's
// fabric width in that unit too; a typed width becomes the marker's.
TEST(ShippedGarments, TheDialogAsksInTheDisplayUnitAndTakesTheFabricWidth) {
  const struct {
    bool metric;
    const char* unit;
    double shownWidth;  // the marker's 60 inches as the dialog shows them
    const char* typedWidth;
    double width;  // inches
  } cases[] = {
      {false, " (in)", 60, "45", 45},
      {true, " (cm)", 152.4, "127", 50},
  };
  for (const Garment& garment : kShipped) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(garment.file) + c.unit);
      testsupport::ScopedCurrentDrawing drawing;
      drawing->MarkerArea.width = 60;
      builtintest::Hosts hosts;
      if (c.metric) hosts.system = std::make_shared<MetricSystem>();
      // Every row as proposed, the fabric width (the last row) typed.
      hosts.graphics->DialogAnswers.push_back(std::nullopt);
      EXPECT_NE(RunGarment(garment, hosts)->error.find("User Cancelled"), std::string::npos);
      ASSERT_EQ(hosts.graphics->Shown.size(), 1u);
      const std::string shown = hosts.graphics->Shown[0];
      const std::vector<std::string> rows = DialogRows(shown);
      ASSERT_GE(rows.size(), 2u) << shown;
      for (const std::string& row : rows) EXPECT_NE(row.find(std::string(c.unit) + "="), std::string::npos) << row;
      const std::string fabric = std::string("Fabric width") + c.unit + "=";
      ASSERT_EQ(rows.back().substr(0, fabric.size()), fabric);
      EXPECT_NEAR(std::stod(rows.back().substr(fabric.size())), c.shownWidth, 1e-9);

      vrArrayString answers(rows.size());
      for (std::size_t i = 0; i + 1 < rows.size(); ++i) answers[i] = rows[i].substr(rows[i].find('=') + 1);
      answers.back() = c.typedWidth;
      builtintest::Hosts typed;
      if (c.metric) typed.system = std::make_shared<MetricSystem>();
      typed.graphics->DialogAnswers.push_back(answers);
      ASSERT_EQ(RunGarment(garment, typed)->error, "");
      EXPECT_NEAR(drawing->MarkerArea.width, c.width, 1e-9);
      EXPECT_FALSE(Pieces(*drawing).empty());
    }
  }
}

// Typed measurements change the pieces: a larger hip widens them.
TEST(ShippedGarments, TypedMeasurementsDraftToMeasure) {
  testsupport::ScopedCurrentDrawing standard;
  ASSERT_EQ(RunGarment(kShipped[0])->error, "");
  const Box front = Pieces(*standard).at("Skirt Front");
  testsupport::ScopedCurrentDrawing larger;
  builtintest::Hosts hosts;
  hosts.graphics->DialogAnswers.push_back(vrArrayString{"30", "42", "8", "24", "1"});
  ASSERT_EQ(RunGarment(kShipped[0], hosts)->error, "");
  const Box wider = Pieces(*larger).at("Skirt Front");
  EXPECT_NEAR((wider.right - wider.left) - (front.right - front.left), 1.0, 1e-6);  // a quarter of 4 inches
}

// Grades every marker piece of the drawing as the Grade command does, `sizes`
// sizes up: at each size the piece grows wider by the spread of its arrows'
// steps across (it must grow) and taller by their spread along, and the points
// on a fold stay on it.
void ExpectPiecesGrowWithTheirFoldsInPlace(const DrawingData& drawing, int sizes) {
  for (const ObjectClass* piece = drawing.FirstObject(); piece; piece = piece->Next()) {
    if (piece->type != 'm') continue;
    SCOPED_TRACE(piece->Name());
    std::vector<int> sizeList;
    for (int j = 0; j < sizes; ++j) sizeList.push_back((piece->layer + j) % kGradingSizes);
    std::vector<std::unique_ptr<ObjectClass>> copies;
    std::vector<PieceGrading::Copy> graded;
    for (int k = 1; k <= sizes; ++k) {
      copies.push_back(std::make_unique<ObjectClass>(piece->type));
      copies.back()->CopyFrom(*piece);
      graded.push_back({copies.back().get(), k});
    }
    PieceGrading(*piece).Move(graded, sizeList, false);

    const Box base = PointBox(*piece);
    const auto fold = kFoldPoints.find(piece->Name());
    double wider = 0, taller = 0;
    for (int k = 1; k <= sizes; ++k) {
      const auto at = static_cast<std::size_t>(k - 1);
      const auto [across, along] = StepSpread(*piece, sizeList[at]);
      EXPECT_GT(across, 0.0) << "size " << k << " is no wider";
      wider += across;
      taller += along;
      const Box box = PointBox(*copies[at]);
      EXPECT_NEAR((box.right - box.left) - (base.right - base.left), wider, 1e-9) << "size " << k;
      EXPECT_NEAR((box.top - box.bottom) - (base.top - base.bottom), taller, 1e-9) << "size " << k;
      if (fold == kFoldPoints.end()) continue;
      std::size_t found = 0;
      const PointClass* to = copies[at]->FirstPoint();
      for (const PointClass* from = piece->FirstPoint(); from && to; from = from->Next(), to = to->Next()) {
        if (std::find(fold->second.begin(), fold->second.end(), from->Name()) == fold->second.end()) continue;
        ++found;
        EXPECT_NEAR(to->x, from->x, 1e-9) << from->Name() << " leaves the fold at size " << k;
      }
      EXPECT_EQ(found, fold->second.size());
    }
  }
}

// Each garment with its proposed measurements, and the sample pattern drafted
// from the skirt, graded two sizes up.
TEST(ShippedGarments, GradeIntoLargerSizesWithTheirFoldsInPlace) {
  for (const Garment& garment : kShipped) {
    SCOPED_TRACE(garment.file);
    testsupport::ScopedCurrentDrawing drawing;
    ASSERT_EQ(RunGarment(garment)->error, "");
    ExpectPiecesGrowWithTheirFoldsInPlace(*drawing, 2);
  }
  testsupport::ScopedCurrentDrawing sample;
  const fs::path pattern = fs::path(VESTREL_RESOURCES_DIR) / "patterns" / "Sample skirt.ves";
  ASSERT_EQ(builtintest::RunProgram(ReadTextFile(pattern.string()))->error, "");
  ASSERT_EQ(Pieces(*sample).size(), 3u);
  ExpectPiecesGrowWithTheirFoldsInPlace(*sample, 2);
}

// The master measurement table shipped with the garments reads whole and holds
// the measurements their dialogs ask for, under the dialog's names, with the
// values the dialogs propose when no table is chosen; its text names the
// garment's variable that the measurement feeds, and a note beside it tells how
// to take it. The fabric width and the eases are not measurements of the wearer
// and stay with the garment.
TEST(ShippedGarments, TheMasterMeasurementTableHoldsWhatTheGarmentsAsk) {
  const fs::path resources(VESTREL_RESOURCES_DIR);
  MmtData master;
  ASSERT_TRUE(ReadMeasurementTable(master, (resources / "measure_tables" / "Vestrel Basics.mmt").string()));
  EXPECT_EQ(master.Name, "Vestrel Basics");
  EXPECT_EQ(master.Person, "") << "the newcomer types whom the table is for";
  std::set<std::string> asked;
  for (const Garment& garment : kShipped) {
    builtintest::Hosts hosts;
    hosts.graphics->DialogAnswers.push_back(std::nullopt);  // cancelled
    const auto run = RunGarment(garment, hosts);
    ASSERT_EQ(hosts.graphics->Shown.size(), 1u) << garment.file;
    for (const std::string& row : DialogRows(hosts.graphics->Shown[0])) {
      const std::size_t unit = row.find(" (in)=");
      const std::string name = row.substr(0, unit);
      if (name == "Fabric width" || name.rfind("Ease", 0) == 0) continue;
      asked.insert(name);
      SCOPED_TRACE(std::string(garment.file) + ": " + name);
      const auto at = std::find(master.Names.begin(), master.Names.end(), name);
      ASSERT_NE(at, master.Names.end()) << "not in the master table";
      const auto i = static_cast<std::size_t>(at - master.Names.begin());
      EXPECT_GT(master.Values[i], 0.0);
      EXPECT_EQ(std::stod(row.substr(unit + 6)), master.Values[i]) << "the proposed value";
      EXPECT_NE(run->macro->FindVariable(master.Texts[i]), nullptr) << master.Texts[i];
      EXPECT_TRUE(fs::is_regular_file(resources / "measure_pictures" / master.Name / (master.Pictures[i] + ".txt")))
          << master.Pictures[i];
    }
  }
  EXPECT_EQ(asked, std::set<std::string>(master.Names.begin(), master.Names.end())) << "nothing more";
}

// Impossible measurements stop the draft with a message and no pieces.
TEST(ShippedGarments, ImpossibleMeasurementsDrawNothing) {
  for (const Garment& garment : kShipped) {
    testsupport::ScopedCurrentDrawing drawing;
    builtintest::Hosts hosts;
    hosts.graphics->DialogAnswers.push_back(vrArrayString{"0", "0", "0", "0", "0", "0", "0", "0"});
    const auto run = RunGarment(garment, hosts);
    EXPECT_EQ(run->error, "") << garment.file;
    EXPECT_TRUE(Pieces(*drawing).empty()) << garment.file;
  }
}

// A table or a dialog with one measurement out of range: the run stops with a
// message that names the measurement and the range it must be in (both
// measurements where it must keep to another), before anything is drawn or the
// typed fabric width reaches the marker.
TEST(ShippedGarments, AnOutOfRangeMeasurementIsNamedAndChangesNothing) {
  enum From { kDialog, kTable };
  const struct {
    std::size_t garment;  // in kShipped
    const char* label;    // the dialog's row, without its unit
    const char* value;    // in the display unit
    const char* message;
    From from = kDialog;
    bool metric = false;
  } cases[] = {
      {0, "Waist", "-5", "The waist must be more than 0"},
      {0, "Waist", "-5", "The waist must be more than 0", kTable},
      {0, "Waist", "40", "The hip must be at least the waist"},
      {0, "Hip", "20", "The hip must be at least the waist"},
      {0, "Waist to hip", "0", "The waist to hip must be more than 0"},
      {0, "Waist to hip", "24", "The skirt length must be more than the waist to hip"},
      {0, "Skirt length", "8", "The skirt length must be more than the waist to hip"},
      {1, "Waist", "-5", "The waist must be more than 0"},
      {1, "Waist", "40", "The bust must be at least the waist"},
      {1, "Bust", "20", "The bust must be at least the waist"},
      {1, "Bust", "90", "The back waist length must be at least 6 inches (15.24 cm) more than an eighth of the bust"},
      {1, "Back waist length", "10",
       "The back waist length must be at least 6 inches (15.24 cm) more than an eighth of the bust"},
      {1, "Neck", "0", "The neck must be more than 0"},
      {1, "Shoulder length", "2", "The shoulder length must be more than 2 inches (5.08 cm)"},
      {2, "Waist", "-5", "The waist must be more than 0"},
      {2, "Waist", "40", "The hip must be at least the waist"},
      {2, "Hip", "20", "The hip must be at least the waist"},
      {2, "Body rise", "3", "The body rise must be more than 3 inches (7.62 cm)"},
      {2, "Body rise", "7", "The body rise must be more than 3 inches (7.62 cm)", kDialog, true},
      {2, "Body rise", "21", "The outside leg must be at least twice the body rise"},
      {2, "Outside leg", "20", "The outside leg must be at least twice the body rise"},
      {2, "Leg opening", "2", "The leg opening must be more than 2 inches (5.08 cm)"},
  };
  for (const auto& c : cases) {
    const Garment& garment = kShipped[c.garment];
    SCOPED_TRACE(std::string(garment.file) + ": " + c.label + " " + c.value + (c.from == kTable ? " from the table" : ""));
    // The system host: inches or centimetres, and the measurement table.
    const auto system = [&c]() -> std::shared_ptr<MacroAutoRunSystem> {
      if (c.from == kTable) return std::make_shared<WaistTableSystem>(std::stod(c.value));
      if (c.metric) return std::make_shared<MetricSystem>();
      return std::make_shared<MacroAutoRunSystem>();
    };
    // The dialog's rows as proposed, the named one typed unless the table gave it,
    // and the fabric width typed.
    builtintest::Hosts asked;
    asked.system = system();
    asked.graphics->DialogAnswers.push_back(std::nullopt);
    RunGarment(garment, asked);
    ASSERT_EQ(asked.graphics->Shown.size(), 1u);
    vrArrayString answers;
    bool found = false;
    for (const std::string& row : DialogRows(asked.graphics->Shown[0])) {
      const std::string label = row.substr(0, row.find(" ("));
      found = found || label == c.label;
      answers.push_back(label == "Fabric width"                  ? "45"
                        : label == c.label && c.from == kDialog ? c.value
                                                                 : row.substr(row.find('=') + 1));
    }
    ASSERT_TRUE(found);

    testsupport::ScopedCurrentDrawing drawing;
    drawing->MarkerArea.width = 60;
    const ObjectClass* before = testsupport::AddOutline(*drawing, "...", {{0, 0}, {1, 0}, {1, 1}});
    builtintest::Hosts hosts;
    hosts.system = system();
    hosts.graphics->DialogAnswers.push_back(answers);
    EXPECT_EQ(RunGarment(garment, hosts)->error, "");
    ASSERT_EQ(hosts.graphics->Shown.size(), 2u);
    EXPECT_EQ(hosts.graphics->Shown[1], std::string("Message ") + c.message);
    std::string lower = c.message, label = c.label;
    for (std::string* text : {&lower, &label})
      std::transform(text->begin(), text->end(), text->begin(), [](unsigned char ch) { return std::tolower(ch); });
    EXPECT_NE(lower.find(label), std::string::npos) << "the message names the " << c.label;
    EXPECT_EQ(drawing->ObjectCount(), 1);
    EXPECT_EQ(drawing->FirstObject(), before);
    EXPECT_EQ(testsupport::TypesOf(before), "...");
    EXPECT_EQ(before->groupId, 0);
    EXPECT_EQ(drawing->FirstGroupId(), 0);
    EXPECT_EQ(drawing->MarkerArea.width, 60);
  }
}

}  // namespace
