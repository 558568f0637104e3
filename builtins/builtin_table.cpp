// The table of built-in functions: 160 rows in the order of registration, with
// each one's name, arity, handler and declared parameters. Pattern files and
// macros are written against these names and parameter lists, so the rows are
// a file format: `marker_origin` is registered twice on purpose (the earlier row
// is the one found).
#include <string_view>

#include "builtins/builtin_handlers.h"
#include "macro/parse_macro.h"

namespace {

// One registration. BuildBuiltinTable assigns name, handler and fixedArity to a FuncListItem and
// turns params into its parameter list through AddParams.
struct BuiltinRow {
  // The name scripts call. One name may appear in two rows (marker_origin), and two names may
  // share one handler (test and refresh_drawing).
  const char* name;
  // False marks a handler that may run over several steps. Such a row may still list parameters,
  // as addpoint and add_picture_input do.
  bool fixedArity;
  // Must be declared in builtin_handlers.h with the shared four-parameter signature for this
  // initializer to compile.
  BuiltinHandler handler;
  // "type Name, type Name, ..." in declared order; "" for none.
  const char* params;
};

// BuildBuiltinTable appends the rows in this order, and that order decides which of the two
// marker_origin rows comes first. A new built-in needs a declared handler and a row whose params
// use the "keyword Name, keyword Name" form with one of TypeCodeOf's keywords, because any other
// keyword silently becomes a string parameter. Parameter names may repeat (most rows call every
// parameter T), because AddParams passes each name as written.
constexpr BuiltinRow kRows[] = {
    {"debug", true, &BuiltinDebug, "string A"},
    {"sqrt", true, &BuiltinSqrt, "double A"},
    {"integer", true, &BuiltinInteger, "double A"},
    {"sin", true, &BuiltinSin, "double A"},
    {"cos", true, &BuiltinCos, "double A"},
    {"atan", true, &BuiltinAtan, "double A, double B"},
    {"asin", true, &BuiltinAsin, "double A"},
    {"acos", true, &BuiltinAcos, "double A"},
    {"polar", true, &BuiltinPolar, "double X, double Y, double Rho, double Theta"},
    {"getresultx", true, &BuiltinGetResultX, ""},
    {"getresulty", true, &BuiltinGetResultY, ""},
    {"addpoint", false, &BuiltinAddPoint, "double X, double Y, string Type, object Obj"},
    {"newobject", false, &BuiltinNewObject, ""},
    {"intersect", true, &BuiltinIntersect, "double AX, double AY, double BX, double BY, double CX, double CY, double DX, double DY, double Inter"},
    {"arc_line_intersect", true, &BuiltinArcLineIntersect, "double AX, double AY, double BX, double BY, double CX, double CY, double DX, double DY, double EX, double EY, double Inter"},
    {"arc_arc_intersect", true, &BuiltinArcArcIntersect, "double AX, double AY, double BX, double BY, double CX, double CY, double DX, double DY, double EX, double EY, double FX, double FY, double Inter"},
    {"interceptline", true, &BuiltinInterceptLine, "double AX, double AY, double BX"},
    {"distance", true, &BuiltinDistance, "double AX, double AY, double BX, double BY"},
    {"is_function", true, &BuiltinIsFunction, "string AX"},
    {"normalizeangle", true, &BuiltinNormalizeAngle, "double AX"},
    {"pointx", true, &BuiltinPointX, "point AX"},
    {"pointy", true, &BuiltinPointY, "point AX"},
    {"set_x", true, &BuiltinSetX, "point AX, double Value"},
    {"set_y", true, &BuiltinSetY, "point AX, double Value"},
    {"next_point", true, &BuiltinNextPoint, "object O, point P"},
    {"insert_point", true, &BuiltinInsertPoint, "object O, point P"},
    {"set_point_type", true, &BuiltinSetPointType, "point P, string S"},
    {"addarrow", false, &BuiltinAddArrow, ""},
    {"arrow_break", true, &BuiltinArrowBreak, "point P, double L, double X, double Y"},
    {"angle", true, &BuiltinAngle, "double X1, double Y1, double X2, double Y2"},
    {"sel_push", true, &BuiltinSelPush, "selection P"},
    {"var_push", false, &BuiltinVarPush, ""},
    {"get_result_selection", true, &BuiltinGetResultSelection, "selection P"},
    {"place_corner", true, &BuiltinPlaceCorner, "double StartX, double StartY, double MidX, double MidY, double EndX, double EndY, double StartLineX, double StartLineY, double EndLineX, double EndLineY"},
    {"newselection", true, &BuiltinNewSelection, "string P"},
    {"select", false, &BuiltinSelect, ""},
    {"group", true, &BuiltinGroup, "selection P"},
    {"pop_up", false, &BuiltinPopUp, ""},
    {"dialog_box", false, &BuiltinDialogBox, ""},
    {"start_pict_dialog", true, &BuiltinStartPictDialog, "string P"},
    {"add_pict_item", true, &BuiltinAddPictItem, "string T, string P"},
    {"run_pict", false, &BuiltinRunPict, ""},
    {"get_pict_result", true, &BuiltinGetPictResult, ""},
    {"deselect", true, &BuiltinDeselect, "selection T"},
    {"notch_type", true, &BuiltinNotchType, "point T, string S, double D"},
    {"get_notch_type", true, &BuiltinGetNotchType, "point T"},
    {"measure_table", true, &BuiltinMeasureTable, "string T"},
    {"unit_mode", true, &BuiltinUnitMode, ""},
    {"run_command", true, &BuiltinRunCommand, "string T"},
    {"plovis_write", true, &BuiltinPlovisWrite, "string T"},
    {"first_point", true, &BuiltinFirstPoint, "object T"},
    {"loop_sel", true, &BuiltinLoopSel, "selection T"},
    {"get_sel_obj", true, &BuiltinGetSelObj, ""},
    {"name_object", true, &BuiltinNameObject, "object T, string T"},
    {"name_group", true, &BuiltinNameGroup, "object T, string T"},
    {"name_point", true, &BuiltinNamePoint, "point T, string T"},
    {"marker_piece", true, &BuiltinMarkerPiece, "object T, double T"},
    {"check_overlap", true, &BuiltinCheckOverlap, "selection T"},
    {"line", true, &BuiltinLine, "string T"},
    {"remove_point", true, &BuiltinRemovePoint, "object T, point T"},
    {"get_language", true, &BuiltinGetLanguage, ""},
    {"is_line", true, &BuiltinIsLine, "point T"},
    {"is_open", true, &BuiltinIsOpen, "point T"},
    {"is_corner", true, &BuiltinIsCorner, "point T"},
    {"is_xarc", true, &BuiltinIsXarc, "point T"},
    {"last_point", true, &BuiltinLastPoint, "object T"},
    {"last_obj", true, &BuiltinLastObj, ""},
    {"start_picture_input", true, &BuiltinStartPictureInput, "string T"},
    {"add_picture_input", false, &BuiltinAddPictureInput, "string T, double T, string T"},
    {"run_picture_input", true, &BuiltinRunPictureInput, ""},
    {"get_point_name", true, &BuiltinGetPointName, "point T"},
    {"get_notch_dir", true, &BuiltinGetNotchDir, "point T"},
    {"prev_point", true, &BuiltinPrevPoint, "object T, point T"},
    {"arrow_x", true, &BuiltinArrowX, "point T, double T"},
    {"arrow_y", true, &BuiltinArrowY, "point T, double T"},
    {"get_arrow_name", true, &BuiltinGetArrowName, "point T"},
    {"get_object_name", true, &BuiltinGetObjectName, "object T"},
    {"first_obj", true, &BuiltinFirstObj, ""},
    {"next_obj", true, &BuiltinNextObj, "object T"},
    {"is_clockwise", true, &BuiltinIsClockwise, "object T"},
    {"is_text", true, &BuiltinIsText, "object T"},
    {"is_poly", true, &BuiltinIsPoly, "object T"},
    {"is_marker", true, &BuiltinIsMarker, "object T"},
    {"is_dim", true, &BuiltinIsDim, "object T"},
    {"is_insertion", true, &BuiltinIsInsertion, "object T"},
    {"layer", true, &BuiltinLayer, "object T, double T"},
    {"getlayer", true, &BuiltinGetLayer, "object T"},
    {"set_layer", true, &BuiltinSetLayer, "double T, string T, string T, colortype T"},
    {"circlesintersect", true, &BuiltinCirclesIntersect, "double T1, double T2, double T3, double T4, double T5, double T6, double T7"},
    {"grid", true, &BuiltinGrid, "string T"},
    {"scale", true, &BuiltinScale, "double T"},
    {"origin", true, &BuiltinOrigin, "double T, double T"},
    {"marker_area", true, &BuiltinMarkerArea, "string T"},
    {"marker_origin", true, &BuiltinMarkerOrigin, "double T, double T"},
    {"marker_width", true, &BuiltinMarkerWidth, "double T"},
    {"get_marker_width", true, &BuiltinGetMarkerWidth, ""},
    {"marker_fabric", true, &BuiltinMarkerFabric, "string T"},
    {"get_marker_fabric", true, &BuiltinGetMarkerFabric, ""},
    {"marker_style", true, &BuiltinMarkerStyle, "string T"},
    {"get_marker_style", true, &BuiltinGetMarkerStyle, ""},
    {"marker_notes", true, &BuiltinMarkerNotes, "double T, string T"},
    {"name_layer", true, &BuiltinNameLayer, "double T, string T"},
    {"get_layer_name", true, &BuiltinGetLayerName, "double T"},
    {"prompt", true, &BuiltinPrompt, "string T"},
    {"color_layer", true, &BuiltinColorLayer, "double T, colortype T"},
    {"get_layer_color", true, &BuiltinGetLayerColor, "double T"},
    {"set_layer_cutratio", true, &BuiltinSetLayerCutRatio, "double T, double T"},
    {"get_layer_cutratio", true, &BuiltinGetLayerCutRatio, "double T"},
    {"plaid_point", true, &BuiltinPlaidPoint, "object T, double T, double T, double T"},
    {"get_plaid_point", true, &BuiltinGetPlaidPoint, "object T"},
    {"get_bundle", true, &BuiltinGetBundle, "object T"},
    {"is_break", true, &BuiltinIsBreak, "point T, double T"},
    {"color", true, &BuiltinColor, "colortype T"},
    {"get_color", true, &BuiltinGetColor, ""},
    {"get_point_type", true, &BuiltinGetPointType, "point T"},
    {"get_markerarea", true, &BuiltinGetMarkerArea, ""},
    {"marker_origin", true, &BuiltinMarkerOrigin, "double T, double T"},
    {"get_marker_origin", true, &BuiltinGetMarkerOrigin, ""},
    {"get_group_name", true, &BuiltinGetGroupName, "object T"},
    {"get_sel_point", true, &BuiltinGetSelPoint, ""},
    {"erase", true, &BuiltinErase, "selection T"},
    {"symbol", true, &BuiltinSymbol, "selection T, string T, double T, double T"},
    {"block_loaded", true, &BuiltinBlockLoaded, "string T"},
    {"get_width", true, &BuiltinGetWidth, "object T"},
    {"set_width", true, &BuiltinSetWidth, "object T, double T"},
    {"get_height", true, &BuiltinGetHeight, "object T"},
    {"set_height", true, &BuiltinSetHeight, "object T, double T"},
    {"get_angle", true, &BuiltinGetAngle, "object T"},
    {"set_angle", true, &BuiltinSetAngle, "object T, double T"},
    {"get_text", true, &BuiltinGetText, "object T"},
    {"set_text", true, &BuiltinSetText, "object T, string T"},
    {"get_symbol_name", true, &BuiltinGetSymbolName, "object T"},
    {"set_symbol_name", true, &BuiltinSetSymbolName, "object T, string T"},
    {"get_font", true, &BuiltinGetFont, "object T"},
    {"set_font", true, &BuiltinSetFont, "object T, string T"},
    {"get_line", true, &BuiltinGetLine, ""},
    {"get_pattern", true, &BuiltinGetPattern, ""},
    {"pattern", true, &BuiltinPattern, "patterntype T"},
    {"get_obj_pattern", true, &BuiltinGetObjPattern, "object T"},
    {"set_obj_pattern", true, &BuiltinSetObjPattern, "object T, patterntype T"},
    {"get_obj_color", true, &BuiltinGetObjColor, "object T"},
    {"set_obj_color", true, &BuiltinSetObjColor, "object T, colortype T"},
    {"get_obj_line", true, &BuiltinGetObjLine, "object T"},
    {"set_obj_line", true, &BuiltinSetObjLine, "object T, string T"},
    {"prompt_point", true, &BuiltinPromptPoint, "string T"},
    {"printer_area", true, &BuiltinPrinterArea, "string T"},
    {"printer_origin", true, &BuiltinPrinterOrigin, "double T, double T"},
    {"user_input", true, &BuiltinUserInput, ""},
    {"get_user_selection", true, &BuiltinGetUserSelection, "selection T"},
    {"set_marker", true, &BuiltinSetMarker, "object T, double T"},
    {"lock_layer", false, &BuiltinLockLayer, ""},
    {"origin_arrange", true, &BuiltinOriginArrange, "selection T"},
    {"set_open", true, &BuiltinSetOpen, "point T"},
    {"set_xarc", true, &BuiltinSetXarc, "point T"},
    {"set_corner", true, &BuiltinSetCorner, "point T"},
    {"set_line", true, &BuiltinSetLine, "point T"},
    {"version", true, &BuiltinVersion, ""},
    {"fill_picture", true, &BuiltinFillPicture, "object T, string T, double T, double T, double T, double T, double T"},
    {"test", true, &BuiltinRefreshDrawing, ""},
    {"refresh_drawing", true, &BuiltinRefreshDrawing, ""},
};

// Maps a parameter keyword to its sym code by exact, case-sensitive comparison. "string" itself
// and any unknown keyword, such as "Double" or "int", fall through to symString, so a misspelled
// keyword in a row is not caught here.
int TypeCodeOf(std::string_view keyword) {
  if (keyword == "colortype") return symColortype;
  if (keyword == "double") return symDouble;
  if (keyword == "object") return symObject;
  if (keyword == "patterntype") return symPatterntype;
  if (keyword == "point") return symPoint;
  if (keyword == "selection") return symSelection;
  // Every "string" parameter in kRows is resolved by this default, since string has no test of its
  // own.
  return symString;
}

// Splits a row's params at each ", " and each entry at its first blank, adding the parameters in
// declared order. Trace "point AX, double Value": the comma is at 8, so the entry is "point AX";
// its blank at 5 gives symPoint and the name "AX". The rest, "double Value", has no comma, so the
// whole of it gives symDouble and "Value", and params becomes empty. An empty string adds nothing.
void AddParams(FuncListItem& item, std::string_view params) {
  while (!params.empty()) {
    // The separator must be exactly a comma and a blank; with a bare comma, the next entry would
    // stay inside this one and become part of its name.
    const std::size_t comma = params.find(", ");
    // When comma is npos, substr(0, npos) takes the rest of the string, so the last entry needs no
    // trailing separator.
    const std::string_view one = params.substr(0, comma);
    const std::size_t blank = one.find(' ');
    // The keyword is everything before the first blank and the name everything after it, so each
    // entry must be one keyword, one blank and the name.
    item.AddParam(TypeCodeOf(one.substr(0, blank)), AnsiString(one.substr(blank + 1)));
    // Skips the two separator characters; the npos case empties params, so the loop ends after the
    // last entry.
    params = comma == std::string_view::npos ? std::string_view() : params.substr(comma + 2);
  }
}

}  // namespace

// Builds a new table from kRows on each call and hands ownership to the macro through
// SetBuiltinTable. Names, arity and parameters come only from the rows, in row order.
void BuildBuiltinTable(ParseMacro& macro) {
  auto table = std::make_unique<FuncListType>();
  for (const BuiltinRow& row : kRows) {
    // A fresh item for each row, so one row's parameters never carry over into the next row's
    // item.
    FuncListItem item;
    item.FixedArity = row.fixedArity;
    item.Name = row.name;
    item.Handler = row.handler;
    AddParams(item, row.params);
    table->Append(item);
  }
  // The table is moved in only after every row has been appended, so the macro never receives a
  // partly filled table from this function.
  macro.SetBuiltinTable(std::move(table));
}
