#pragma once
// Reading the arguments of the drawing built-ins. A fixed-arity handler finds
// argument i in pack->Values[i]; these helpers read it by its declared type and
// turn the cases no handler may act on into run-time errors, so that nothing is
// read or written through an empty object or point, and the layer table is never
// indexed outside its records.
#include <cstddef>
#include <string>

#include "macro/generic_var.h"
#include "macro/parse_macro.h"
#include "model/current_drawing.h"
#include "model/drawing.h"

namespace builtinargs {

// The one message of an empty object, point or selection argument.
inline constexpr char kExpectingType[] = "Function expecting type";

inline double Number(const pParamType& pack, std::size_t i) { return pack->Values[i]->ToNumber(); }
inline int Whole(const pParamType& pack, std::size_t i) { return TruncateToInt(Number(pack, i)); }
inline AnsiString Text(const pParamType& pack, std::size_t i) { return pack->GetArgText(i); }

// The object of argument i; null after stopping the run when it holds none.
inline ObjectClass* Object(ParseMacro& macro, Symbol* call, const pParamType& pack, std::size_t i) {
  ObjectClass* object = pack->Values[i]->GetObject();
  if (object == nullptr) ReportRuntimeError(macro, call, kExpectingType);
  return object;
}

// The point of argument i; null after stopping the run when it holds none.
inline PointClass* Point(ParseMacro& macro, Symbol* call, const pParamType& pack, std::size_t i) {
  PointClass* point = pack->Values[i]->Point;
  if (point == nullptr) ReportRuntimeError(macro, call, kExpectingType);
  return point;
}

// Whether a layer number names one of the drawing's records (-1 stands for
// layer 0); otherwise the run stops with a message naming the number.
inline bool CheckLayer(ParseMacro& macro, Symbol* call, int layer) {
  if (layer >= -1 && layer < kLayerCount) return true;
  ReportRuntimeError(macro, call, "Layer " + std::to_string(layer) + " does not exist");
  return false;
}

// Variadic built-ins: whether the call has at least `count` arguments; otherwise
// the run stops as a fixed-arity call with too few arguments does.
inline bool HasArguments(ParseMacro& macro, Symbol* call, const pParamType& pack, std::size_t count) {
  if (pack->ArgumentSymbols.size() >= count) return true;
  ReportRuntimeError(macro, call, "Wrong number of parameters");
  return false;
}

inline DrawingData& Drawing() { return *CurrentDrawing(); }

}  // namespace builtinargs
