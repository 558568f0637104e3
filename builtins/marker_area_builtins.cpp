// Marker-area and printer built-ins: the current drawing's marker area (fabric
// width, style and fabric names, three note lines), whether it is shown, and
// the printer area and origin, which go to the macro's system host.
#include "builtins/builtin_args.h"
#include "builtins/builtin_handlers.h"
#include "foundation/text_helpers.h"
#include "macro/macro_hosts.h"

using namespace builtinargs;

namespace {

bool IsOn(const AnsiString& word) { return UpperCaseText(word) == "ON"; }

MarkerAreaClass& Marker() { return Drawing().MarkerArea; }

}  // namespace

void BuiltinMarkerArea(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.System().SetMarkerArea(IsOn(Text(pack, 0)));
}

void BuiltinGetMarkerArea(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType&) {
  result->SetDouble(macro.System().GetMarkerArea() ? 1 : 0);
}

// Any width is stored; the marker palette's own command is the one that refuses
// widths of 0 and below.
void BuiltinMarkerWidth(ParseMacro&, Symbol*, const pGenericVar&, const pParamType& pack) {
  Marker().width = Number(pack, 0);
}

void BuiltinGetMarkerWidth(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType&) {
  result->SetDouble(Marker().width);
}

void BuiltinMarkerFabric(ParseMacro&, Symbol*, const pGenericVar&, const pParamType& pack) {
  Marker().fabricName = Text(pack, 0);
}

void BuiltinGetMarkerFabric(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType&) {
  result->AssignText(Marker().fabricName);
}

void BuiltinMarkerStyle(ParseMacro&, Symbol*, const pGenericVar&, const pParamType& pack) {
  Marker().styleName = Text(pack, 0);
}

void BuiltinGetMarkerStyle(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType&) {
  result->AssignText(Marker().styleName);
}

// The line is tested before it is truncated: 1.7 sets line 1, 2.5 nothing.
void BuiltinMarkerNotes(ParseMacro&, Symbol*, const pGenericVar&, const pParamType& pack) {
  const double line = Number(pack, 0);
  if (line >= 0 && line <= 2) Marker().notes[static_cast<std::size_t>(TruncateToInt(line))] = Text(pack, 1);
}

// Pattern files write marker_origin(0, 0); it and get_marker_origin do nothing.
void BuiltinMarkerOrigin(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&) {}

void BuiltinGetMarkerOrigin(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&) {}

void BuiltinPrinterArea(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.System().SetPrinterArea(IsOn(Text(pack, 0)));
}

void BuiltinPrinterOrigin(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.System().SetPrinterOrigin(Number(pack, 0), Number(pack, 1));
}
