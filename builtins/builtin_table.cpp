// The table of built-in functions: 160 rows in the order of registration, with
// each one's name, arity, handler and declared parameters. Pattern files and
// macros are written against these names and parameter lists, so the rows are
// a file format: `marker_origin` is registered twice on purpose (the earlier row
// is the one found).
#include <string_view>

#include "builtins/builtin_handlers.h"
#include "macro/parse_macro.h"

namespace {

struct BuiltinRow {
  const char* name;
  bool fixedArity;
  BuiltinHandler handler;
  // "type Name, type Name, ..." in declared order; "" for none.
  const char* params;
};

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
    {"addpoint", false, &BuiltinNotAvailable, "double X, double Y, string Type, object Obj"},
    {"newobject", false, &BuiltinNotAvailable, ""},
    {"intersect", true, &BuiltinIntersect, "double AX, double AY, double BX, double BY, double CX, double CY, double DX, double DY, double Inter"},
    {"arc_line_intersect", true, &BuiltinArcLineIntersect, "double AX, double AY, double BX, double BY, double CX, double CY, double DX, double DY, double EX, double EY, double Inter"},
    {"arc_arc_intersect", true, &BuiltinArcArcIntersect, "double AX, double AY, double BX, double BY, double CX, double CY, double DX, double DY, double EX, double EY, double FX, double FY, double Inter"},
    {"interceptline", true, &BuiltinInterceptLine, "double AX, double AY, double BX"},
    {"distance", true, &BuiltinDistance, "double AX, double AY, double BX, double BY"},
    {"is_function", true, &BuiltinIsFunction, "string AX"},
    {"normalizeangle", true, &BuiltinNormalizeAngle, "double AX"},
    {"pointx", true, &BuiltinNotAvailable, "point AX"},
    {"pointy", true, &BuiltinNotAvailable, "point AX"},
    {"set_x", true, &BuiltinNotAvailable, "point AX, double Value"},
    {"set_y", true, &BuiltinNotAvailable, "point AX, double Value"},
    {"next_point", true, &BuiltinNotAvailable, "object O, point P"},
    {"insert_point", true, &BuiltinNotAvailable, "object O, point P"},
    {"set_point_type", true, &BuiltinNotAvailable, "point P, string S"},
    {"addarrow", false, &BuiltinNotAvailable, ""},
    {"arrow_break", true, &BuiltinNotAvailable, "point P, double L, double X, double Y"},
    {"angle", true, &BuiltinAngle, "double X1, double Y1, double X2, double Y2"},
    {"sel_push", true, &BuiltinNotAvailable, "selection P"},
    {"var_push", false, &BuiltinNotAvailable, ""},
    {"get_result_selection", true, &BuiltinNotAvailable, "selection P"},
    {"place_corner", true, &BuiltinPlaceCorner, "double StartX, double StartY, double MidX, double MidY, double EndX, double EndY, double StartLineX, double StartLineY, double EndLineX, double EndLineY"},
    {"newselection", true, &BuiltinNotAvailable, "string P"},
    {"select", false, &BuiltinNotAvailable, ""},
    {"group", true, &BuiltinNotAvailable, "selection P"},
    {"pop_up", false, &BuiltinNotAvailable, ""},
    {"dialog_box", false, &BuiltinNotAvailable, ""},
    {"start_pict_dialog", true, &BuiltinNotAvailable, "string P"},
    {"add_pict_item", true, &BuiltinNotAvailable, "string T, string P"},
    {"run_pict", false, &BuiltinNotAvailable, ""},
    {"get_pict_result", true, &BuiltinNotAvailable, ""},
    {"deselect", true, &BuiltinNotAvailable, "selection T"},
    {"notch_type", true, &BuiltinNotAvailable, "point T, string S, double D"},
    {"get_notch_type", true, &BuiltinNotAvailable, "point T"},
    {"measure_table", true, &BuiltinMeasureTable, "string T"},
    {"unit_mode", true, &BuiltinUnitMode, ""},
    {"run_command", true, &BuiltinNotAvailable, "string T"},
    {"plovis_write", true, &BuiltinPlovisWrite, "string T"},
    {"first_point", true, &BuiltinNotAvailable, "object T"},
    {"loop_sel", true, &BuiltinNotAvailable, "selection T"},
    {"get_sel_obj", true, &BuiltinNotAvailable, ""},
    {"name_object", true, &BuiltinNotAvailable, "object T, string T"},
    {"name_group", true, &BuiltinNotAvailable, "object T, string T"},
    {"name_point", true, &BuiltinNotAvailable, "point T, string T"},
    {"marker_piece", true, &BuiltinNotAvailable, "object T, double T"},
    {"check_overlap", true, &BuiltinNotAvailable, "selection T"},
    {"line", true, &BuiltinNotAvailable, "string T"},
    {"remove_point", true, &BuiltinNotAvailable, "object T, point T"},
    {"get_language", true, &BuiltinGetLanguage, ""},
    {"is_line", true, &BuiltinNotAvailable, "point T"},
    {"is_open", true, &BuiltinNotAvailable, "point T"},
    {"is_corner", true, &BuiltinNotAvailable, "point T"},
    {"is_xarc", true, &BuiltinNotAvailable, "point T"},
    {"last_point", true, &BuiltinNotAvailable, "object T"},
    {"last_obj", true, &BuiltinNotAvailable, ""},
    {"start_picture_input", true, &BuiltinNotAvailable, "string T"},
    {"add_picture_input", false, &BuiltinNotAvailable, "string T, double T, string T"},
    {"run_picture_input", true, &BuiltinNotAvailable, ""},
    {"get_point_name", true, &BuiltinNotAvailable, "point T"},
    {"get_notch_dir", true, &BuiltinNotAvailable, "point T"},
    {"prev_point", true, &BuiltinNotAvailable, "object T, point T"},
    {"arrow_x", true, &BuiltinNotAvailable, "point T, double T"},
    {"arrow_y", true, &BuiltinNotAvailable, "point T, double T"},
    {"get_arrow_name", true, &BuiltinNotAvailable, "point T"},
    {"get_object_name", true, &BuiltinNotAvailable, "object T"},
    {"first_obj", true, &BuiltinNotAvailable, ""},
    {"next_obj", true, &BuiltinNotAvailable, "object T"},
    {"is_clockwise", true, &BuiltinNotAvailable, "object T"},
    {"is_text", true, &BuiltinNotAvailable, "object T"},
    {"is_poly", true, &BuiltinNotAvailable, "object T"},
    {"is_marker", true, &BuiltinNotAvailable, "object T"},
    {"is_dim", true, &BuiltinNotAvailable, "object T"},
    {"is_insertion", true, &BuiltinNotAvailable, "object T"},
    {"layer", true, &BuiltinNotAvailable, "object T, double T"},
    {"getlayer", true, &BuiltinNotAvailable, "object T"},
    {"set_layer", true, &BuiltinNotAvailable, "double T, string T, string T, colortype T"},
    {"circlesintersect", true, &BuiltinCirclesIntersect, "double T1, double T2, double T3, double T4, double T5, double T6, double T7"},
    {"grid", true, &BuiltinNotAvailable, "string T"},
    {"scale", true, &BuiltinNotAvailable, "double T"},
    {"origin", true, &BuiltinNotAvailable, "double T, double T"},
    {"marker_area", true, &BuiltinNotAvailable, "string T"},
    {"marker_origin", true, &BuiltinNotAvailable, "double T, double T"},
    {"marker_width", true, &BuiltinNotAvailable, "double T"},
    {"get_marker_width", true, &BuiltinNotAvailable, ""},
    {"marker_fabric", true, &BuiltinNotAvailable, "string T"},
    {"get_marker_fabric", true, &BuiltinNotAvailable, ""},
    {"marker_style", true, &BuiltinNotAvailable, "string T"},
    {"get_marker_style", true, &BuiltinNotAvailable, ""},
    {"marker_notes", true, &BuiltinNotAvailable, "double T, string T"},
    {"name_layer", true, &BuiltinNotAvailable, "double T, string T"},
    {"get_layer_name", true, &BuiltinNotAvailable, "double T"},
    {"prompt", true, &BuiltinNotAvailable, "string T"},
    {"color_layer", true, &BuiltinNotAvailable, "double T, colortype T"},
    {"get_layer_color", true, &BuiltinNotAvailable, "double T"},
    {"set_layer_cutratio", true, &BuiltinNotAvailable, "double T, double T"},
    {"get_layer_cutratio", true, &BuiltinNotAvailable, "double T"},
    {"plaid_point", true, &BuiltinNotAvailable, "object T, double T, double T, double T"},
    {"get_plaid_point", true, &BuiltinNotAvailable, "object T"},
    {"get_bundle", true, &BuiltinNotAvailable, "object T"},
    {"is_break", true, &BuiltinNotAvailable, "point T, double T"},
    {"color", true, &BuiltinNotAvailable, "colortype T"},
    {"get_color", true, &BuiltinNotAvailable, ""},
    {"get_point_type", true, &BuiltinNotAvailable, "point T"},
    {"get_markerarea", true, &BuiltinNotAvailable, ""},
    {"marker_origin", true, &BuiltinNotAvailable, "double T, double T"},
    {"get_marker_origin", true, &BuiltinNotAvailable, ""},
    {"get_group_name", true, &BuiltinNotAvailable, "object T"},
    {"get_sel_point", true, &BuiltinNotAvailable, ""},
    {"erase", true, &BuiltinNotAvailable, "selection T"},
    {"symbol", true, &BuiltinNotAvailable, "selection T, string T, double T, double T"},
    {"block_loaded", true, &BuiltinNotAvailable, "string T"},
    {"get_width", true, &BuiltinNotAvailable, "object T"},
    {"set_width", true, &BuiltinNotAvailable, "object T, double T"},
    {"get_height", true, &BuiltinNotAvailable, "object T"},
    {"set_height", true, &BuiltinNotAvailable, "object T, double T"},
    {"get_angle", true, &BuiltinNotAvailable, "object T"},
    {"set_angle", true, &BuiltinNotAvailable, "object T, double T"},
    {"get_text", true, &BuiltinNotAvailable, "object T"},
    {"set_text", true, &BuiltinNotAvailable, "object T, string T"},
    {"get_symbol_name", true, &BuiltinNotAvailable, "object T"},
    {"set_symbol_name", true, &BuiltinNotAvailable, "object T, string T"},
    {"get_font", true, &BuiltinNotAvailable, "object T"},
    {"set_font", true, &BuiltinNotAvailable, "object T, string T"},
    {"get_line", true, &BuiltinNotAvailable, ""},
    {"get_pattern", true, &BuiltinNotAvailable, ""},
    {"pattern", true, &BuiltinNotAvailable, "patterntype T"},
    {"get_obj_pattern", true, &BuiltinNotAvailable, "object T"},
    {"set_obj_pattern", true, &BuiltinNotAvailable, "object T, patterntype T"},
    {"get_obj_color", true, &BuiltinNotAvailable, "object T"},
    {"set_obj_color", true, &BuiltinNotAvailable, "object T, colortype T"},
    {"get_obj_line", true, &BuiltinNotAvailable, "object T"},
    {"set_obj_line", true, &BuiltinNotAvailable, "object T, string T"},
    {"prompt_point", true, &BuiltinNotAvailable, "string T"},
    {"printer_area", true, &BuiltinNotAvailable, "string T"},
    {"printer_origin", true, &BuiltinNotAvailable, "double T, double T"},
    {"user_input", true, &BuiltinNotAvailable, ""},
    {"get_user_selection", true, &BuiltinNotAvailable, "selection T"},
    {"set_marker", true, &BuiltinNotAvailable, "object T, double T"},
    {"lock_layer", false, &BuiltinNotAvailable, ""},
    {"origin_arrange", true, &BuiltinNotAvailable, "selection T"},
    {"set_open", true, &BuiltinNotAvailable, "point T"},
    {"set_xarc", true, &BuiltinNotAvailable, "point T"},
    {"set_corner", true, &BuiltinNotAvailable, "point T"},
    {"set_line", true, &BuiltinNotAvailable, "point T"},
    {"version", true, &BuiltinVersion, ""},
    {"fill_picture", true, &BuiltinNotAvailable, "object T, string T, double T, double T, double T, double T, double T"},
    {"test", true, &BuiltinNotAvailable, ""},
    {"refresh_drawing", true, &BuiltinNotAvailable, ""},
};

int TypeCodeOf(std::string_view keyword) {
  if (keyword == "colortype") return symColortype;
  if (keyword == "double") return symDouble;
  if (keyword == "object") return symObject;
  if (keyword == "patterntype") return symPatterntype;
  if (keyword == "point") return symPoint;
  if (keyword == "selection") return symSelection;
  return symString;
}

void AddParams(FuncListItem& item, std::string_view params) {
  while (!params.empty()) {
    const std::size_t comma = params.find(", ");
    const std::string_view one = params.substr(0, comma);
    const std::size_t blank = one.find(' ');
    item.AddParam(TypeCodeOf(one.substr(0, blank)), AnsiString(one.substr(blank + 1)));
    params = comma == std::string_view::npos ? std::string_view() : params.substr(comma + 2);
  }
}

}  // namespace

void BuildBuiltinTable(ParseMacro& macro) {
  auto table = std::make_unique<FuncListType>();
  for (const BuiltinRow& row : kRows) {
    FuncListItem item;
    item.FixedArity = row.fixedArity;
    item.Name = row.name;
    item.Handler = row.handler;
    AddParams(item, row.params);
    table->Append(item);
  }
  macro.SetBuiltinTable(std::move(table));
}
