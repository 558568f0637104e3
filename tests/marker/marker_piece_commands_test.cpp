// Declaring marker pieces, cut ratio, plaid points, the marker area dialogs and the
// print and report commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/step_selection.h"
#include "model/undo_store.h"
#include "tests/marker/marker_fixture.h"

namespace {

using markertest::MarkerTest;
using Texts = std::vector<std::string>;

// The marker pieces of the drawing in drawing order.
std::vector<ObjectClass*> Pieces(const DrawingData* drawing, int type = 'm') {
  // Filters by the type code alone, so 'T' collects texts the same way; the order is that of
  // Objects(), which the cut-ratio test relies on when it matches copies[i] with copy number i +
  // 1.
  std::vector<ObjectClass*> found;
  for (ObjectClass* object : drawing->Objects())
    if (object->type == type) found.push_back(object);
  return found;
}

// Adds nothing to the fixture; it only gives these tests their own suite name.
class MarkerPieceTest : public MarkerTest {};

TEST_F(MarkerPieceTest, CutRatioLaysNumberedCopiesSideBySideEachWithItsOwnGroup) {
  ObjectClass* piece = Piece(5, 5, 10, 3);
  GroupedText(piece, 6, 6, "Back");
  // A cut ratio of 3 on layer 0 asks for three copies of the one picked piece.
  Drawing()->Layer(0).cutratio = 3;
  // The fake dialog service answers its single yes/no question, the pre-place prompt checked
  // below, with No, so the copies are laid beside the original rather than above the fabric.
  services.dialogs.yesNoAnswers = {false};
  Run("CUTRATIO");
  Pick({{5, 6.5}});

  EXPECT_EQ(services.dialogs.shown, Texts{"YesNo Pre-place pieces?"});
  EXPECT_TRUE(PaneHas("Duplicate marker pieces created. "));
  const std::vector<ObjectClass*> copies = Pieces(Drawing());
  const std::vector<ObjectClass*> texts = Pieces(Drawing(), 'T');
  ASSERT_EQ(copies.size(), 3u);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(Drawing()->ObjectCount(), 6);  // the piece and its text are gone
  std::set<int> groups;
  // Each copy starts 0.001 past the previous one's right edge: 5, then 5 + 10 + 0.001 = 15.001,
  // then 15.001 + 10 + 0.001 = 25.002.
  const double left[] = {5.0, 15.001, 25.002};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ObjectClass* copy = copies[static_cast<std::size_t>(i)];
    EXPECT_EQ(copy->copyNumber, i + 1);
    EXPECT_NEAR(copy->FirstPoint()->x, left[i], 1e-9);
    EXPECT_NEAR(copy->FirstPoint()->y, 5.0, 1e-9);
    // Its text went with it, into a new group named like the old one.
    const auto text = std::find_if(texts.begin(), texts.end(),
                                   [&](const ObjectClass* t) { return t->groupId == copy->groupId; });
    ASSERT_NE(text, texts.end());
    // The text keeps its offset of 1 from its piece, as it stood at x 6 against the piece's corner
    // at x 5.
    EXPECT_NEAR((*text)->FirstPoint()->x - copy->FirstPoint()->x, 1.0, 1e-9);
    EXPECT_EQ(Drawing()->GroupName(copy->groupId), "Back");
    groups.insert(copy->groupId);
  }
  // Three distinct ids: no two copies share a group, though every group carries the name Back.
  EXPECT_EQ(groups.size(), 3u);

  // Run cleared the history, so this one step takes back the whole command, bringing back the
  // single 10 x 3 piece and its text.
  UndoStore.UndoStep();
  ASSERT_EQ(Pieces(Drawing()).size(), 1u);
  EXPECT_EQ(Points(Pieces(Drawing())[0]), (Texts{"5.000,5.000", "15.000,5.000", "15.000,8.000", "5.000,8.000"}));
  EXPECT_EQ(Drawing()->ObjectCount(), 2);
}

TEST_F(MarkerPieceTest, CutRatioZeroRemovesThePieceWithItsGroup) {
  GroupedText(Piece(5, 5, 10, 3), 6, 6);
  // A plain 'P' piece that is never picked; it is the one object expected to remain.
  Piece(40, 5, 2, 2, 'P');
  Drawing()->Layer(0).cutratio = 0;
  // With ratio 0 no copy is made, so the picked piece and its grouped text both go, whatever the
  // pre-place answer.
  services.dialogs.yesNoAnswers = {true};
  Run("CUTRATIO");
  Pick({{5, 6.5}});
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
  EXPECT_TRUE(Pieces(Drawing()).empty());
}

TEST_F(MarkerPieceTest, PrePlacedCopiesStartAboveTheFabricAndFillRowsByTheirLength) {
  struct Case {
    std::string what;
    double firstW, firstH;
    double secondX, secondY;  // where the second piece's copy starts
  };
  // The fabric is 36 wide; copies lie 0.001 apart. The first piece's row is
  // firstH + 0.001 high: a row shorter than 1.5 times that takes the next piece at
  // its end, otherwise a new row begins above it.
  const Case cases[] = {
      {"short row: to its right", 2, 10, 2.002, 36.001},
      {"long row: a row above", 20, 2, 0.0, 38.003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty drawing, so the previous case's copies take no room on the
    // fabric.
    Drawing()->DeleteAllObjects();
    Piece(50, 0, c.firstW, c.firstH);
    Piece(80, 0, 3, 4);
    services.dialogs.yesNoAnswers = {true};
    Run("CUTRATIO");
    // The newest pick is handled first.
    Pick({{80, 1}, {50, 1}});
    const std::vector<ObjectClass*> copies = Pieces(Drawing());
    ASSERT_EQ(copies.size(), 2u);
    // The second piece is the one 3 wide.
    const bool secondFirst = copies[0]->FirstPoint()->Next()->x - copies[0]->FirstPoint()->x == 3.0;
    const ObjectClass* first = copies[secondFirst ? 1 : 0];
    const ObjectClass* second = copies[secondFirst ? 0 : 1];
    EXPECT_NEAR(first->FirstPoint()->x, 0.0, 1e-9);
    EXPECT_NEAR(first->FirstPoint()->y, 36.002, 1e-9);
    // Short row: length 2 is under 1.5 x 10.001, so x = 2 + 0.002 = 2.002. Long row: length 20
    // exceeds 1.5 x 2.001, so the new row sits at y = 36.002 + 2.001 = 38.003.
    EXPECT_NEAR(second->FirstPoint()->x, c.secondX, 1e-9);
    EXPECT_NEAR(second->FirstPoint()->y, c.secondY, 1e-9);
  }
}

TEST_F(MarkerPieceTest, MarkerPieceDeclaresAnObjectUnlessItsGroupHasOne) {
  struct Case {
    std::string what;
    bool groupedWithMarkerPiece;
    int type;          // the object's type afterwards
    std::string last;  // the command's last prompt before "Command :"
    Texts shown;
  };
  const Case cases[] = {
      {"free", false, 'm', "Object declared as marker piece.", {}},
      {"grouped", true, 'P', "*Cancel*",
       {"Inform Object already grouped with a marker piece|Vestrel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    services.dialogs.shown.clear();
    system.pane.clear();
    // The object starts as an ordinary 'P' piece; only the free case should turn it into 'm'.
    ObjectClass* object = Piece(0, 0, 4, 4, 'P');
    if (c.groupedWithMarkerPiece) {
      // Sharing a new group with a marker piece elsewhere is what makes the command refuse and
      // cancel.
      ObjectClass* other = Piece(30, 0, 4, 4);
      const int id = Drawing()->NewGroup();
      other->SetGroupId(id);
      object->SetGroupId(id);
    }
    Run("MARKERPIECE");
    Pick({{0, 2}});
    EXPECT_EQ(Drawing()->FirstObject()->type, c.type);
    EXPECT_EQ(services.dialogs.shown, c.shown);
    // The pane's last line is the "Command :" prompt, so the line before it holds the command's
    // final message.
    ASSERT_GE(system.pane.size(), 2u);
    EXPECT_EQ(system.pane[system.pane.size() - 2], c.last);
  }
}

TEST_F(MarkerPieceTest, UndoPieceTurnsOnlyMarkerPiecesIntoOrdinaryPieces) {
  ObjectClass* piece = Piece(0, 0, 4, 4);
  ObjectClass* text = GroupedText(piece, 1, 1);
  Run("UNDOPIECE");
  Pick({{0, 2}});
  // The picked marker piece becomes 'P', while the text grouped with it keeps its 'T' type.
  EXPECT_EQ(piece->type, 'P');
  EXPECT_EQ(text->type, 'T');
  EXPECT_TRUE(PaneHas("Marker pieces changed to ordinary objects. "));
}

TEST_F(MarkerPieceTest, PlaidCommandsChangeExactlyTheirPlaidPoints) {
  ObjectClass* piece = Piece(0, 0, 10, 10);
  // Lists the plaid points as whole-number x,y texts in stored order, marking the main one.
  const auto plaids = [&] {
    Texts points;
    for (const PointClass* p : piece->PlaidPoints())
      points.push_back(std::to_string(static_cast<int>(p->x)) + "," + std::to_string(static_cast<int>(p->y)) +
                       (p == piece->MainPlaidPoint() ? " main" : ""));
    return points;
  };
  // Each ADDPLAID picks the piece by its left edge at (0, 5), then clicks where the new plaid
  // point goes; the first one added becomes the main one.
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{3, 3}, {7, 7}, {3, 7}}) {
    Run("ADDPLAID");
    Pick({{0, 5}});
    Click(x, y);
  }
  EXPECT_EQ(plaids(), (Texts{"3,3 main", "7,7", "3,7"}));
  EXPECT_TRUE(PaneHas("Plaid point added"));

  Run("ACTIVEPLAID");
  // Picked at (7, 7), the plaid point itself is chosen, not the piece.
  Pick({{7, 7}});
  EXPECT_EQ(plaids(), (Texts{"3,3", "7,7 main", "3,7"}));

  Run("NOPLAID");
  // NOPLAID picks the piece by its edge, not a plaid point.
  Pick({{0, 5}});
  EXPECT_EQ(plaids(), (Texts{"3,3 main", "7,7", "3,7"}));  // the first counts again

  Run("ERASEPLAID");
  Pick({{7, 7}, {3, 7}});
  EXPECT_EQ(plaids(), (Texts{"3,3 main"}));
  // Two picks erase two points and end the command, leaving a step to undo.
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(UndoStore.CanUndo());
}

// 'W' and 'A' in a plaid selection pick plaid points, never outline vertices.
TEST_F(MarkerPieceTest, PlaidSelectionsPickPlaidPointsOnlyByWindowAndAll) {
  ObjectClass* piece = Piece(0, 0, 10, 10);
  piece->AddPlaidPoint(3, 3);
  piece->AddPlaidPoint(7, 7);
  piece->AddPlaidPoint(3, 7);
  // Both lambdas capture piece by reference, so after piece is reassigned below they read the
  // drawing's current object.
  const auto plaidCount = [&] { return static_cast<int>(piece->PlaidPoints().Count()); };
  const auto key = [&](char k) {
    // The key goes straight to the active selection tool, not through Key, once that tool's input
    // state is set to 1.
    step_selection::SetInputState(system.ActiveSelectionTool, 1);
    step_selection::OnInput(system.ActiveSelectionTool, 0, 0, k);
  };
  // A window around the corner (10,10) and the plaid point (7,7).
  Run("ErasePlaid");
  key('W');
  Click(6, 6);
  Click(11, 11);
  Esc();
  Move(6, 6);
  // The window from (6, 6) to (11, 11) holds only the plaid point (7, 7) of the three, so two
  // remain.
  EXPECT_EQ(plaidCount(), 2);
  EXPECT_EQ(piece->PointCount(), 4) << "no outline vertex goes";

  Run("ActivePlaid");
  // Picking at (3, 7) makes that point the main one, checked by its y of 7.
  Pick({{3, 7}});
  ASSERT_NE(piece->MainPlaidPoint(), nullptr);
  EXPECT_EQ(piece->MainPlaidPoint()->y, 7);
  // A window around the corner (0,0) alone picks nothing: the main plaid point
  // stays, and the command says it did nothing.
  Run("ActivePlaid");
  key('W');
  Click(-1, -1);
  Click(1, 1);
  Esc();
  Move(1, 1);
  EXPECT_TRUE(PaneHas("*Cancel*"));
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  piece = Drawing()->FirstObject();  // the cancel put back the drawing's copy
  ASSERT_NE(piece->MainPlaidPoint(), nullptr);
  EXPECT_EQ(piece->MainPlaidPoint()->y, 7);

  Run("ErasePlaid");
  // 'A' takes every plaid point at once, so the count drops to zero while the four outline
  // vertices stay.
  key('A');
  Esc();
  Move(0, 0);
  EXPECT_EQ(plaidCount(), 0);
  EXPECT_EQ(piece->PointCount(), 4);
}

TEST_F(MarkerPieceTest, SetMarkerAreaShowsDisplayUnitsAndKeepsRefusedValues) {
  struct Case {
    std::string what;
    int units;
    std::vector<double> answers;  // width, step x, step y, base x, base y
    std::vector<double> shown;
    double width, stepX, stepY, baseX, baseY;
    Texts messages;
  };
  // Metric: the 36-inch width and 1-inch steps are offered in centimetres (91.44, 2.54, 2.54), and
  // answers come back in inches, so 100 cm becomes 100 / 2.54; a step y of 0 passes. Refused:
  // width 0 and the negative steps are each reported and leave 36, 1, 1 in place, while the bases
  // 2 and 3 are taken.
  const Case cases[] = {
      {"metric", duCentimeters, {100, 2.54, 0, 5.08, 0}, {91.44, 2.54, 2.54, 0, 0},
       100 / 2.54, 1.0, 0.0, 2.0, 0.0, {}},
      {"refused", duInches, {0, -1, -2, 2, 3}, {36, 1, 1, 0, 0}, 36, 1, 1, 2, 3,
       {"Marker height must be greater than 0", "Marker step x value must be greater than 0",
        "Marker step y value must be greater than 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    system.pane.clear();
    screen->MaterialReports.clear();
    system.Units = c.units;
    MarkerAreaClass& before = Drawing()->MarkerArea;
    // Each case resets the area to its defaults with both steps 1 and the area hidden, so the
    // width offered is the default of 36 inches.
    before = MarkerAreaClass{};
    before.stepX = before.stepY = 1.0;
    Drawing()->MarkerAreaOn = false;
    services.dialogs.valueAnswers = {{.accept = true, .texts = {}, .numbers = c.answers}};
    Run("SETMARKERAREA");
    ASSERT_EQ(services.dialogs.offeredNumbers.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(services.dialogs.offeredNumbers[i], c.shown[i], 1e-9) << i;
    const MarkerAreaClass& area = Drawing()->MarkerArea;
    EXPECT_NEAR(area.width, c.width, 1e-9);
    EXPECT_NEAR(area.stepX, c.stepX, 1e-9);
    EXPECT_NEAR(area.stepY, c.stepY, 1e-9);
    EXPECT_NEAR(area.baseX, c.baseX, 1e-9);
    EXPECT_NEAR(area.baseY, c.baseY, 1e-9);
    for (const std::string& message : c.messages) EXPECT_TRUE(PaneHas(message)) << message;
    // Every run turns the marker area on and sends one material report to the screen.
    EXPECT_TRUE(Drawing()->MarkerAreaShown());
    EXPECT_EQ(screen->MaterialReports.size(), 1u);
  }
}

TEST_F(MarkerPieceTest, MarkerSettingsStoresTheTextsOrCancels) {
  services.dialogs.valueAnswers = {{.accept = true, .texts = {"Coat", "Wool", "A", "B", "C"}, .numbers = {}}};
  Run("MARKERSETTINGS");
  const MarkerAreaClass& area = Drawing()->MarkerArea;
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Marker Settings: Style:, Material:, Notes:, Notes:, Notes:");
  EXPECT_EQ(area.styleName, "Coat");
  EXPECT_EQ(area.fabricName, "Wool");
  EXPECT_EQ(area.notes[2], "C");

  // A refused dialog keeps the stored style, though an answer text is given, and the command ends
  // with *Cancel*.
  services.dialogs.valueAnswers = {{.accept = false, .texts = {"Dress"}, .numbers = {}}};
  Run("MARKERSETTINGS");
  EXPECT_EQ(Drawing()->MarkerArea.styleName, "Coat");
  EXPECT_EQ(system.pane[system.pane.size() - 2], "*Cancel*");
}

TEST_F(MarkerPieceTest, PrintAndReportCommandsGoToTheDialogService) {
  Piece(0, 0, 4, 4);
  Run("PRINTMARKER");
  Run("MARKERREPORT");
  Run("PRINTMARKERREPORT");
  // Each command reaches the dialog service once, in the order run, and the recorded texts carry
  // the arguments it passed.
  EXPECT_EQ(services.dialogs.shown,
            (Texts{"Print 1 0.000000 0.000000 0.000000 0.000000", "MarkerReport 0", "PrintMarkerReport 0"}));
}

}  // namespace
