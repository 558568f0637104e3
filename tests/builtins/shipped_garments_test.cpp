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
#include "model/areas.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/point.h"
#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGarments = fs::path(VESTREL_RESOURCES_DIR) / "garments";

struct Garment {
  const char* file;                 // below the garments folder
  std::vector<std::string> pieces;  // the marker pieces it draws, in any order
};

const Garment kShipped[] = {
    {"Vestrel Basics/Skirt.mac", {"Skirt Front", "Skirt Back", "Waistband"}},
    {"Vestrel Basics/Bodice block.mac", {"Bodice Front", "Bodice Back"}},
    {"Vestrel Basics/Trousers.mac", {"Trouser Front", "Trouser Back", "Waistband"}},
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

std::unique_ptr<builtintest::Run> RunGarment(const Garment& garment, builtintest::Hosts hosts = {}) {
  return builtintest::RunProgram(ReadTextFile((kGarments / garment.file).string()), hosts);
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

}  // namespace
