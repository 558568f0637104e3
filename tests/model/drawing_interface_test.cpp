/*
 * Tests the base drawing interface and the free helpers that sit next to it. They cover the
 * answers the base class gives when no user interface is installed, the layer reset that fills the
 * table with numbered names and colours, the visibility rule applied per layer and object type,
 * and the symbol naming and purging helpers. Most tests build their drawing through
 * ScopedCurrentDrawing, so model calls that look up the current drawing find it. Objects come from
 * the AddOutline builder.
 */
#include "model/drawing_interface.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/drawing.h"
#include "tests/support/fake_drawing_interface.h"
#include "tests/support/model_builders.h"

namespace {

using testsupport::AddOutline;
using testsupport::FakeDrawingInterface;
using testsupport::ScopedCurrentDrawing;

// The base class answers without a window: every object counts as visible and the proposed symbol
// name is plain "Symbol". The last two calls run with no current drawing installed and only have
// to return.
TEST(DrawingInterfaceTest, BaseBodiesServeAModelWithoutUserInterface) {
  DrawingInterface base;
  ObjectClass object('P');
  EXPECT_TRUE(base.IsObjectVisible(&object));
  EXPECT_EQ(base.NextSymbolName(), "Symbol");
  base.ShowVerticesChanged(true, false);
  base.PurgeUnusedSymbols();
}

TEST(DrawingInterfaceTest, ResetLayersGivesNumbersNamesAndTableColours) {
  DrawingData drawing;
  // Every field changed here, and CurrentLayer, is set away from what ResetLayers gives, so each
  // expectation below shows a real reset.
  drawing.CurrentLayer = 6;
  drawing.Layer(4).locked = true;
  drawing.Layer(4).layerOn = 0;
  drawing.Layer(4).cutratio = 3;
  DrawingInterface().ResetLayers(&drawing);

  EXPECT_EQ(drawing.CurrentLayer, 0);
  EXPECT_EQ(drawing.Layer(0).color, ColorFromIndex(0));  // the use-layer colour
  EXPECT_EQ(drawing.Layer(1).color, ColorFromName("GREEN"));
  // The colours do not follow the layer number (layer 13 takes table index 14, layer 23 takes
  // index 9), so these checks pin the colour table itself.
  EXPECT_EQ(drawing.Layer(13).color, ColorFromIndex(14));
  EXPECT_EQ(drawing.Layer(14).color, ColorFromName("WHITE"));
  EXPECT_EQ(drawing.Layer(15).color, ColorFromName("BLUE"));
  EXPECT_EQ(drawing.Layer(23).color, ColorFromIndex(9));
  // Each of the kLayerCount layers must come out numbered n, named "Layer"+n, on, with cut ratio 1
  // and unlocked. This includes layer 4, which was locked, off and at cut ratio 3 before the
  // reset.
  for (int n = 0; n < kLayerCount; ++n) {
    SCOPED_TRACE(n);
    const layerlist& layer = drawing.Layer(n);
    EXPECT_EQ(layer.number, n);
    EXPECT_EQ(layer.name, "Layer" + std::to_string(n));
    EXPECT_EQ(layer.layerOn, 1);
    EXPECT_EQ(layer.cutratio, 1);
    EXPECT_FALSE(layer.locked);
  }
}

TEST(DrawingInterfaceTest, VisibilityRuleOfTheUserInterface) {
  ScopedCurrentDrawing current;
  ObjectClass* piece = AddOutline(*current, "LL");
  ObjectClass* marker = AddOutline(*current, "LL", {}, 'm');
  ObjectClass* helper = current->AddHelperObject("MoveLine");
  ObjectClass* hidden = AddOutline(*current, "LL", {}, 'm');
  hidden->layer = 5;
  current->Layer(5).layerOn = 0;

  // In marker mode a plain piece is hidden by its type. Markers and helpers are shown, unless
  // their layer is switched off, as layer 5 is for the hidden marker.
  FakeDrawingInterface markerMode;
  markerMode.visible = FakeDrawingInterface::LayerVisibility(true);
  EXPECT_FALSE(markerMode.IsObjectVisible(piece));
  EXPECT_TRUE(markerMode.IsObjectVisible(marker));
  EXPECT_TRUE(markerMode.IsObjectVisible(helper));
  EXPECT_FALSE(markerMode.IsObjectVisible(hidden));

  // With layer 0 switched off, drafting mode is expected to hide the piece while still showing the
  // helper.
  current->Layer(0).layerOn = 0;
  FakeDrawingInterface drafting;
  drafting.visible = FakeDrawingInterface::LayerVisibility(false);
  EXPECT_FALSE(drafting.IsObjectVisible(piece));
  EXPECT_TRUE(drafting.IsObjectVisible(helper));  // layer -1 whatever layer 0 does
}

// The current drawing holds Symbol1 and Symbol3 and the library holds Symbol2. With both drawings
// searched, Symbol1 to Symbol3 are taken, giving Symbol4. With a null library only the current
// drawing is searched, and Symbol2 is the lowest free name.
TEST(DrawingInterfaceTest, NextFreeSymbolNameAsksBothDrawings) {
  ScopedCurrentDrawing current;
  DrawingData library;
  ObjectClass* dot = AddOutline(*current, "L");
  current->DefineSymbol(std::vector<ObjectClass*>{dot}, "Symbol1", 0, 0);
  current->DefineSymbol(std::vector<ObjectClass*>{dot}, "Symbol3", 0, 0);
  library.DefineSymbol(std::vector<ObjectClass*>{dot}, "Symbol2", 0, 0);
  EXPECT_EQ(NextFreeSymbolName(current.get(), &library), "Symbol4");
  EXPECT_EQ(NextFreeSymbolName(current.get(), nullptr), "Symbol2");
}

// Three symbols are defined from one dot, and only the insert refers to B. The first purge leaves
// B alone. The second purge changes nothing, so purging twice is the same as purging once.
TEST(DrawingInterfaceTest, PurgeUnusedSymbolsKeepsTheUsedOnes) {
  ScopedCurrentDrawing current;
  ObjectClass* dot = AddOutline(*current, "L");
  for (const char* name : {"A", "B", "C"})
    current->DefineSymbol(std::vector<ObjectClass*>{dot}, name, 0, 0);
  ObjectClass* insert = AddOutline(*current, "L", {}, 'I');
  insert->symbolName = "B";
  PurgeUnusedSymbolsOf(current.get());
  ASSERT_EQ(current->Symbols.Count(), 1u);
  EXPECT_EQ(current->Symbols.First()->Name(), "B");
  PurgeUnusedSymbolsOf(current.get());
  EXPECT_EQ(current->Symbols.Count(), 1u);
}

}  // namespace
