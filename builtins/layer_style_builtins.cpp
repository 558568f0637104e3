// Layer, style and view built-ins: the 24 layers of the current drawing, the
// colour, line style and fill pattern that new objects take, and the view (grid,
// origin, scale) through the macro's system host.
//
// Layer numbers are truncated toward zero; -1 stands for layer 0, and any number
// outside -1 to 23 stops the run with a message naming it. A scale that is not a
// positive finite number, and an origin that is not finite, leave the view as it
// is. On/off words are upper-cased and compared with "ON".
#include <cmath>
#include <cstdlib>

#include "builtins/builtin_args.h"
#include "builtins/builtin_handlers.h"
#include "foundation/text_helpers.h"
#include "macro/continuations.h"
#include "macro/macro_hosts.h"

using namespace builtinargs;

namespace {

bool IsOn(const AnsiString& word) { return UpperCaseText(word) == "ON"; }

// The layer record of argument i, or null after stopping the run.
layerlist* LayerArg(ParseMacro& macro, Symbol* call, const pParamType& pack, std::size_t i) {
  const int layer = Whole(pack, i);
  return CheckLayer(macro, call, layer) ? &Drawing().Layer(layer) : nullptr;
}

// A layer keeps a use-layer flag only for the use-layer colour itself: a flagged
// colour with red, green or blue is stored as that plain colour.
DrawColor LayerColor(const DrawColor& color) { return ColorFromInt(std::abs(ColorToInt(color))); }

void SetColorResult(const pGenericVar& result, const DrawColor& color) {
  result->SetColor(color.UseLayer, color.Red, color.Green, color.Blue);
}

}  // namespace

// ---- Layers ----

void BuiltinSetLayer(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  const bool on = IsOn(Text(pack, 1));
  if (layerlist* layer = LayerArg(macro, call, pack, 0)) {
    layer->layerOn = on ? 1 : 0;
    layer->name = Text(pack, 2);
    layer->color = LayerColor(pack->Values[3]->ToColor());
  }
}

void BuiltinNameLayer(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (layerlist* layer = LayerArg(macro, call, pack, 0)) layer->name = Text(pack, 1);
}

void BuiltinGetLayerName(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (layerlist* layer = LayerArg(macro, call, pack, 0)) result->AssignText(layer->name);
}

void BuiltinColorLayer(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (layerlist* layer = LayerArg(macro, call, pack, 0)) layer->color = LayerColor(pack->Values[1]->ToColor());
}

void BuiltinGetLayerColor(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (layerlist* layer = LayerArg(macro, call, pack, 0)) SetColorResult(result, layer->color);
}

void BuiltinSetLayerCutRatio(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (layerlist* layer = LayerArg(macro, call, pack, 0)) layer->cutratio = Whole(pack, 1);
}

void BuiltinGetLayerCutRatio(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (layerlist* layer = LayerArg(macro, call, pack, 0)) result->SetDouble(layer->cutratio);
}

// lock_layer(layer [, locked]): with one argument, or with three or more (whose
// others are never evaluated), the layer is locked. With one or two arguments
// the lock spreads to the layers of the group partners of the layer's objects.
// With three or more it locks that layer alone: a pattern file restores each
// layer's lock after its groups exist, and a spreading lock would also lock the
// unlocked layers that share a group with a locked one.
void BuiltinLockLayer(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  const std::size_t count = pack->ArgumentSymbols.size();
  if (pack->Phase == 0) {
    if (!HasArguments(macro, call, pack, 1)) return;
    EvaluateArgument(macro, pack, 0, GenericVarType::kDouble);
    if (count == 2) EvaluateArgument(macro, pack, 1, GenericVarType::kDouble);
    ++pack->Phase;
    PushContinuation(macro, &BuiltinLockLayer, call, result, pack);
    return;
  }
  if (pack->Phase != 1) return;
  const bool locked = count == 2 ? Number(pack, 1) != 0 : true;
  const int layer = Whole(pack, 0);
  if (!CheckLayer(macro, call, layer)) return;
  if (count >= 3) Drawing().Layer(layer).locked = true;
  else Drawing().SetLayerLock(layer, locked);
  PushContinuation(macro, &LeaveScopeContinuation, call, result, pack);
}

// ---- Current colour, line style and fill pattern ----

// The use-layer flag is kept here, unlike a layer's colour.
void BuiltinColor(ParseMacro&, Symbol*, const pGenericVar&, const pParamType& pack) {
  Drawing().Color = pack->Values[0]->ToColor();
}

void BuiltinGetColor(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType&) {
  SetColorResult(result, Drawing().Color);
}

void BuiltinLine(ParseMacro&, Symbol*, const pGenericVar&, const pParamType& pack) {
  Drawing().LineStyle = LineStyleFromName(Text(pack, 0));
}

void BuiltinGetLine(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType&) {
  result->AssignText(LineStyleToName(Drawing().LineStyle));
}

void BuiltinPattern(ParseMacro&, Symbol*, const pGenericVar&, const pParamType& pack) {
  Drawing().SetFillPattern(pack->Values[0]->ToPattern());
}

void BuiltinGetPattern(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType&) {
  result->SetPattern(Drawing().FillPattern);
}

// ---- View ----

void BuiltinGrid(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.System().SetGrid(IsOn(Text(pack, 0)));
}

void BuiltinScale(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  const double scale = Number(pack, 0);
  if (std::isfinite(scale) && scale > 0) macro.System().SetScale(scale);
}

void BuiltinOrigin(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  const double x = Number(pack, 0);
  const double y = Number(pack, 1);
  if (std::isfinite(x) && std::isfinite(y)) macro.System().SetOrigin(x, y);
}
