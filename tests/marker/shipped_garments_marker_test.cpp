// The pre-designed garments on a marker: drafted with their proposed
// measurements on a 60-inch fabric, then laid out as the user lays them out. Every
// grain line and label goes where its piece goes and keeps its place on it, through
// Grade's new sizes, Select Arrange over the whole drawing (key A) and a drag with
// Arrange.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/command_palette.h"
#include "model/embedded_font.h"
#include "model/font_type.h"
#include "model/object.h"
#include "model/point.h"
#include "production/grading/expert_functions.h"
#include "tests/builtins/shipped_garments.h"
#include "tests/marker/marker_fixture.h"
#include "tests/support/fake_icon.h"
#include "tests/support/recording_graphics.h"

namespace {

using shippedgarments::Garment;
using shippedgarments::kShipped;

// A grain line or label of a piece: the offsets of its points from the first point
// of the marker piece whose group it shares.
struct Part {
  const ObjectClass* piece = nullptr;
  std::vector<std::pair<double, double>> offsets;
};

std::map<const ObjectClass*, Part> Parts(const DrawingData& drawing) {
  std::map<int, const ObjectClass*> pieceOfGroup;
  for (const ObjectClass* object : drawing.Objects())
    if (object->type == 'm' && object->groupId != 0) pieceOfGroup[object->groupId] = object;
  std::map<const ObjectClass*, Part> parts;
  for (const ObjectClass* object : drawing.Objects()) {
    if (object->type == 'm') continue;
    Part& part = parts[object];
    const auto piece = pieceOfGroup.find(object->groupId);
    if (piece == pieceOfGroup.end()) continue;
    part.piece = piece->second;
    for (const PointClass* p : object->Points())
      part.offsets.emplace_back(p->x - part.piece->FirstPoint()->x, p->y - part.piece->FirstPoint()->y);
  }
  return parts;
}

void ExpectPartsKeptTheirPlaces(const std::map<const ObjectClass*, Part>& before,
                                const std::map<const ObjectClass*, Part>& after) {
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [object, was] : before) {
    const std::string what = object->Name() + " " + object->text;
    ASSERT_NE(was.piece, nullptr) << what << " belongs to no piece";
    const Part& now = after.at(object);
    EXPECT_EQ(now.piece, was.piece) << what;
    ASSERT_EQ(now.offsets.size(), was.offsets.size()) << what;
    for (std::size_t i = 0; i < was.offsets.size(); ++i) {
      EXPECT_NEAR(now.offsets[i].first, was.offsets[i].first, 1e-9) << what << " on " << was.piece->Name();
      EXPECT_NEAR(now.offsets[i].second, was.offsets[i].second, 1e-9) << what << " on " << was.piece->Name();
    }
  }
}

std::vector<ObjectClass*> Pieces(const DrawingData& drawing) {
  std::vector<ObjectClass*> pieces;
  for (ObjectClass* object : drawing.Objects())
    if (object->type == 'm') pieces.push_back(object);
  return pieces;
}

std::string PictureName(const Garment& garment) {
  std::string name = garment.file;
  name = name.substr(name.rfind('/') + 1);
  name = name.substr(0, name.rfind('.'));
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

class ShippedGarmentOnAMarker : public markertest::MarkerTest, public ::testing::WithParamInterface<Garment> {
 protected:
  ShippedGarmentOnAMarker() {
    TExpertFunctions::Fill();
    for (const auto& command : ExpertFunctions.Commands()) system.CommandList.Add(command.get());
    // The object selection page's "all" button, as the main window has it.
    system.GetIconList(fSelectObjectIcon)->Add(new testsupport::FakeIcon("", 0, 'A'));
    // Wide enough for the trouser legs to lie across it.
    Drawing()->MarkerArea.width = 60.0;
    Drawing()->MarkerArea.stepX = 0.0;
    Drawing()->MarkerArea.stepY = 0.0;
    Drawing()->MarkerArea.nestle = false;
  }
  ~ShippedGarmentOnAMarker() override {
    for (int tries = 0; tries < 3 && system.CurrentCommand(); ++tries) system.CancelSelecting();
    system.CommandList.Flush(false);
    ExpertFunctions.Clear();
  }
  // Key A at the selection prompt, then the right button: every object.
  void SelectAll() {
    Key('A');
    Esc();
    Move(0, 0);
  }
};

TEST_P(ShippedGarmentOnAMarker, GradedAndSelectArrangedEveryPieceCarriesItsGrainLineAndLabels) {
  ASSERT_EQ(shippedgarments::RunGarment(GetParam())->error, "");
  ASSERT_EQ(Drawing()->MarkerArea.width, 60.0) << "the dialog's proposed fabric width is the marker's";
  const std::size_t drafted = Pieces(*Drawing()).size();

  // Two sizes up: each size's pieces come with their own grain lines and labels.
  services.dialogs.valueAnswers = {{.accept = true, .texts = {}, .numbers = {2, 1}}};
  Run("GRADE");
  SelectAll();
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Pieces(*Drawing()).size(), 3 * drafted);
  const auto graded = Parts(*Drawing());

  Run("SELECTARRANGE");
  SelectAll();
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  {
    // The whole marker, labels drawn in the program's stroked font.
    VrBorlandFont font;
    FontSizeClass metrics;
    testsupport::ScopedTextServices text(&font, &metrics);
    const double length = Drawing()->MarkerArea.usedLength;
    WritePicture("shipped_marker_" + PictureName(GetParam()) + ".png", 12.0,
                 static_cast<int>(std::ceil((length + 12) * 12)), static_cast<int>((60 + 8) * 12));
  }
  ExpectPartsKeptTheirPlaces(graded, Parts(*Drawing()));
  for (ObjectClass* piece : Pieces(*Drawing())) {
    ObjectExtent box;
    ComputeObjectExtent(box, piece);
    EXPECT_GE(box.left, 0.0) << piece->Name() << " on layer " << piece->layer;
    EXPECT_GE(box.bottom, 0.0) << piece->Name() << " on layer " << piece->layer;
    EXPECT_LE(box.top, 60.0) << piece->Name() << " on layer " << piece->layer;
  }
}

TEST_P(ShippedGarmentOnAMarker, AnArrangedPieceCarriesItsGrainLineAndLabels) {
  ASSERT_EQ(shippedgarments::RunGarment(GetParam())->error, "");
  for (ObjectClass* piece : Pieces(*Drawing())) {
    SCOPED_TRACE(piece->Name());
    const auto before = Parts(*Drawing());
    const double x = piece->FirstPoint()->x;
    const double y = piece->FirstPoint()->y;
    // Picked at its first point, dragged 200 inches along the fabric, where
    // nothing lies in its way, and dropped.
    Run("ARRANGE");
    Pick({{x, y}});
    Click(x, y);
    Move(x + 100, y);
    Click(x + 200, y);
    Esc();
    ASSERT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_NEAR(piece->FirstPoint()->x, x + 200, 1e-9);
    EXPECT_NEAR(piece->FirstPoint()->y, y, 1e-9);
    ExpectPartsKeptTheirPlaces(before, Parts(*Drawing()));
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedGarmentOnAMarker, ::testing::ValuesIn(kShipped),
                         [](const ::testing::TestParamInfo<Garment>& info) { return PictureName(info.param); });

}  // namespace
