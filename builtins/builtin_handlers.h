/*
 * Declares one handler per built-in, all with the same four-parameter signature, so
 * builtin_table.cpp can store any of them in a BuiltinRow and BuildBuiltinTable can put it into a
 * FuncListItem. Only the table ties a handler to a script name, an arity mode and a parameter
 * list, so a declaration here does nothing until a row names it. A handler may have more than one
 * row, as BuiltinRefreshDrawing and BuiltinMarkerOrigin do. The headings group declarations
 * loosely; they do not follow the table's order or tell which source file defines a handler.
 */
#pragma once
// The handlers of the built-in functions, each a ContinuationHandler run by the
// interpreter as one step (a variadic one in several). A fixed-arity handler finds
// its arguments evaluated in the pack's Values, argument i in Values[i] with the
// type of declared parameter i; it writes its result into the result value or
// leaves it alone, and reports a failure only through ReportRuntimeError.
#include "macro/func_list.h"

// Every built-in whose subsystem is not there yet: stops the run with
// "Function " + name + " is not available yet".
void BuiltinNotAvailable(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Arithmetic and geometry ----
void BuiltinSqrt(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Registered as integer with one double A; the sin, cos, asin and acos rows below also take just
// that one double.
void BuiltinInteger(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSin(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinCos(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Registered as atan with two doubles: A arrives in Values[0] and B in Values[1], unlike the
// one-argument trigonometric rows.
void BuiltinAtan(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinAsin(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinAcos(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The polar row takes X, Y, Rho and Theta in that order, so they arrive in Values[0] to Values[3].
void BuiltinPolar(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The getresultx and getresulty rows declare no parameters, so these handlers read nothing from
// the pack.
void BuiltinGetResultX(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetResultY(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The intersect row declares nine doubles: four points AX to DY in Values[0] to Values[7] and
// Inter in Values[8]. arc_line_intersect and arc_arc_intersect add a fifth and a sixth point,
// which moves their own Inter to Values[10] and Values[12].
void BuiltinIntersect(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinArcLineIntersect(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinArcArcIntersect(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The interceptline row declares only three doubles: AX, AY and BX.
void BuiltinInterceptLine(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinDistance(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinNormalizeAngle(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinAngle(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The place_corner row takes ten doubles, in the order StartX, StartY, MidX, MidY, EndX, EndY,
// StartLineX, StartLineY, EndLineX, EndLineY.
void BuiltinPlaceCorner(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The circlesintersect row declares seven doubles named T1 to T7, under a script name without
// underscores.
void BuiltinCirclesIntersect(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Program queries ----
void BuiltinIsFunction(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The version, unit_mode and get_language rows declare no parameters.
void BuiltinVersion(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinUnitMode(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetLanguage(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinMeasureTable(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Registered as debug with one string A; it is the first row of the table.
void BuiltinDebug(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The plovis_write row takes one string T.
void BuiltinPlovisWrite(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Objects and points ----
void BuiltinNewObject(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The addpoint row is not fixed-arity. It still declares double X, double Y, string Type and
// object Obj, but the Values layout promised above holds only for fixed-arity handlers, so this
// handler may run over several steps.
void BuiltinAddPoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinFirstPoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinLastPoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// next_point, insert_point, prev_point and remove_point all take the object first and the point
// second: the object in Values[0], the point in Values[1].
void BuiltinNextPoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinPrevPoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinInsertPoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinRemovePoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// set_x and set_y take the point first and then the double Value.
void BuiltinSetX(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetY(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The set_point_type row takes a point P and a string S.
void BuiltinSetPointType(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetOpen(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// set_open, set_xarc, set_corner and set_line each take exactly one point.
void BuiltinSetXarc(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetCorner(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetLine(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinNamePoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// pointx and pointy take one point AX, and their script names have no underscore, unlike the is_
// and set_ point built-ins.
void BuiltinPointX(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinPointY(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsLine(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsOpen(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsCorner(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsXarc(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetPointType(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetPointName(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Notches, grading arrows and plaid points ----
void BuiltinNotchType(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// get_notch_type and get_notch_dir take one point, while notch_type above takes a point, a string
// and a double.
void BuiltinGetNotchType(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetNotchDir(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The addarrow row is variadic and declares no parameters.
void BuiltinAddArrow(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The arrow_break row takes a point P and three doubles: L, X and Y.
void BuiltinArrowBreak(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// arrow_x, arrow_y and is_break take a point and then a double.
void BuiltinArrowX(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinArrowY(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsBreak(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetArrowName(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// plaid_point takes an object and three doubles; get_plaid_point and get_bundle take only the
// object.
void BuiltinPlaidPoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetPlaidPoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetBundle(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Object queries and attributes ----
void BuiltinFirstObj(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// first_obj and last_obj take no arguments, while next_obj takes the object to step from.
void BuiltinNextObj(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinLastObj(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsText(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsPoly(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsMarker(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsDim(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsInsertion(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIsClockwise(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinNameObject(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetObjectName(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The layer row takes an object and a double, while set_layer below takes a double, two strings
// and a colortype, so the two rows have different shapes.
void BuiltinLayer(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetLayer(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// set_obj_color takes a colortype as its second argument and set_obj_pattern takes a patterntype,
// while set_obj_line takes a string.
void BuiltinSetObjColor(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetObjColor(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetObjLine(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetObjLine(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetObjPattern(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetObjPattern(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetAngle(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetAngle(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetHeight(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetHeight(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetWidth(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetWidth(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetText(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetText(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetSymbolName(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetSymbolName(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetFont(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetFont(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The fill_picture row takes an object, a string and five doubles, seven arguments in all.
void BuiltinFillPicture(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Reads Values[0] directly instead of through the Object helper the other group handlers use. An
// empty object, or one with groupId 0, therefore leaves every group name unchanged.
void BuiltinNameGroup(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Takes the object through Object and writes the name stored for its groupId, even when that id is
// 0.
void BuiltinGetGroupName(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Sets the result to 1 when Drawing().FindSymbol finds the string, otherwise to 0.
void BuiltinBlockLoaded(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Sets the object's type to 'm', stores the whole number of Values[1] as copyNumber and returns
// the object itself. BuiltinSetMarker switches the type between 'm' and 'P' without touching
// copyNumber. Only objects of type 'm' take part in BuiltinCheckOverlap.
void BuiltinMarkerPiece(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Groups, symbols and marker pieces ----
void BuiltinSetMarker(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The set_layer row takes the layer number as a double, then two strings and a colortype.
void BuiltinSetLayer(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// name_layer, get_layer_name, color_layer, get_layer_color and the two cut-ratio rows all take the
// layer number as their first argument, a double.
void BuiltinNameLayer(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetLayerName(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinColorLayer(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Layers, style and view ----
void BuiltinGetLayerColor(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSetLayerCutRatio(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetLayerCutRatio(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The lock_layer row is variadic and declares no parameters.
void BuiltinLockLayer(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// color takes one colortype and get_color none; pattern takes one patterntype and line one string.
void BuiltinColor(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetColor(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinLine(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetLine(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinPattern(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetPattern(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// grid takes a string, scale one double and origin two doubles.
void BuiltinGrid(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinScale(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinOrigin(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// marker_area takes a string, but its reader is registered as get_markerarea, without the
// underscore the other get_marker_ names have.
void BuiltinMarkerArea(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetMarkerArea(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinMarkerWidth(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetMarkerWidth(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Selections and commands ----
void BuiltinNewSelection(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// select is variadic with no declared parameters, while deselect takes one selection.
void BuiltinSelect(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinDeselect(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// loop_sel takes the selection; get_sel_obj and get_sel_point take nothing.
void BuiltinLoopSel(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetSelObj(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetSelPoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinOriginArrange(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetUserSelection(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// var_push is variadic with no declared parameters, while sel_push takes one selection.
void BuiltinVarPush(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSelPush(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinUserInput(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The run_command row takes one string T.
void BuiltinRunCommand(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetResultSelection(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// `refresh_drawing` and `test`.
void BuiltinRefreshDrawing(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Creates a new group id before it looks at the selection, so every call adds a group. It then
// gives that id to each distinct selected object, replacing any groupId the object had.
void BuiltinGroup(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Passes the distinct selected objects, the string in Values[1] and the doubles in Values[2] and
// Values[3] to Drawing().DefineSymbol.
void BuiltinSymbol(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Takes the selection's kind and a copy of its items before Retire(tool), and DeleteItems then
// works only from those two values.
void BuiltinErase(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinCheckOverlap(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Prompts, dialogs and picture inputs ----
void BuiltinPrompt(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// prompt and prompt_point each take one string.
void BuiltinPromptPoint(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// dialog_box and pop_up are variadic rows with no declared parameters.
void BuiltinDialogBox(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinPopUp(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// start_pict_dialog takes a string, add_pict_item two strings, run_pict is variadic and
// get_pict_result takes nothing.
void BuiltinStartPictDialog(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinAddPictItem(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinRunPict(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetPictResult(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// start_picture_input takes a string; add_picture_input is variadic yet declares a string, a
// double and a string.
void BuiltinStartPictureInput(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinAddPictureInput(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinRunPictureInput(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Marker area and printer ----
void BuiltinMarkerFabric(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetMarkerFabric(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinMarkerStyle(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetMarkerStyle(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// The marker_notes row takes a double, then a string.
void BuiltinMarkerNotes(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// Both marker_origin rows point here with the same two doubles, so whichever row a lookup finds
// runs this same handler.
void BuiltinMarkerOrigin(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetMarkerOrigin(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
// printer_area takes a string and printer_origin two doubles, the same shapes as marker_area and
// marker_origin.
void BuiltinPrinterArea(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinPrinterOrigin(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
