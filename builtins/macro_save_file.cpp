/*
 * Generates a resize macro from MacroResizeInfo and the current drawing. WriteMain emits the
 * support functions, then main(): a loop around a first picture dialog over the whole-layer
 * options, with one WriteLayerBlock per whole-layer option. A layer block writes its option
 * directly or offers a second dialog over that layer's object options, each passed to
 * WriteOptionBlock. WriteOptionBlock selects objects through OptionOwnsObject, measures them, and
 * writes the input and scale conversion. It then recreates the objects with resize and move
 * statements, using SaveFile's line, object and escaping helpers.
 */
#include "builtins/macro_save_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/file_helpers.h"
#include "model/drawing.h"

MacroResizeInfoType MacroResizeInfo;

void MacroResizeInfoType::Clear() {
  Options.Flush(true);
  Header.clear();
  ResizeType = kResizeNone;
  HorzCaption.clear();
  VertCaption.clear();
  HorzPict.clear();
  VertPict.clear();
  Align = false;
  ChosenPictures.clear();
}

namespace {

AnsiString Number(int value) { return std::to_string(value); }

// The support functions every resize macro carries: moving and scaling an
// object point by point, and the metric conversions of typed measurements.
constexpr const char* kSupportFunctions[] = {
    "move_obj(object obj, double move_x, double move_y)",
    "{",
    "  point pnt, end_pnt;",
    "",
    "  end_pnt = last_point(obj);",
    "",
    "  for (pnt = first_point(obj); pnt != end_pnt; pnt = next_point(obj, pnt))",
    "    {",
    "    set_x(pnt, pointx(pnt) + move_x);",
    "    set_y(pnt, pointy(pnt) + move_y);",
    "    }",
    "  set_x(end_pnt, pointx(end_pnt) + move_x);",
    "  set_y(end_pnt, pointy(end_pnt) + move_y);",
    "}",
    "resize_obj(object obj, double scale_x, double scale_y, double orig_x, double orig_y)",
    "{",
    "  point pnt, end_pnt;",
    "",
    "  end_pnt = last_point(obj);",
    "",
    "  for (pnt = first_point(obj); pnt != end_pnt; pnt = next_point(obj, pnt))",
    "    {",
    "    resize_point(pnt, scale_x, scale_y, orig_x, orig_y);",
    "    }",
    "  resize_point(end_pnt, scale_x, scale_y, orig_x, orig_y);",
    "}",
    "",
    "resize_point(point pnt, double scale_x, double scale_y, double orig_x, double orig_y)",
    "{",
    "  double temp_x, temp_y;",
    "",
    "  temp_x = (pointx(pnt) - orig_x) * scale_x;",
    "  temp_y = (pointy(pnt) - orig_y) * scale_y;",
    "  set_x(pnt, temp_x + orig_x);",
    "  set_y(pnt, temp_y + orig_y);",
    "}",
    "",
    "CheckToMetric(double pass)",
    "  {",
    "  if (unit_mode()==1)",
    "    {",
    "    pass=pass/2.540000;",
    "    }",
    "  return pass;",
    "  }",
    "",
    "CheckFromMetric(double pass)",
    "  {",
    "  if (unit_mode()==1)",
    "    {",
    "    pass=pass*2.540000;",
    "    }",
    "  return pass;",
    "  }",
    "",
};

// An option with an empty ObjectName covers a whole layer; any other is an object option under the
// whole-layer option of the same Layer.
bool IsWholeLayer(const MacroResizeDataType& option) { return option.ObjectName.empty(); }

// The object options of a whole-layer option, in list order.
std::vector<const MacroResizeDataType*> ObjectOptionsOf(const MacroResizeDataType& wholeLayer) {
  std::vector<const MacroResizeDataType*> options;
  for (const MacroResizeDataType* option : MacroResizeInfo.Options)
    if (!IsWholeLayer(*option) && option->Layer == wholeLayer.Layer) options.push_back(option);
  return options;
}

// Title and picture name are escaped so that quotes in them cannot end the macro's string
// literals.
AnsiString PictureItem(const MacroResizeDataType& option) {
  return "  add_pict_item(\"" + SaveFile::EscapeText(option.Title) + "\", \"" +
         SaveFile::EscapeText(FileNamePart(option.OptionPict)) + "\");";
}

}  // namespace

// Ends the object statement with "POLY" in place of layer arguments, then sets line style, pattern
// and colour on current_object; variant 1 reaches WriteColour as true.
void MacroSaveFile::WritePolyArgs(const ObjectClass& object, int variant) {
  WriteLine("\"POLY\" );");
  WriteLine("\t\tset_obj_line(current_object, \"" + EscapeText(LineStyleToName(object.GetLineStyle())) + "\");");
  WriteLine("\t\tset_obj_pattern(current_object, \"" + EscapeText(object.pattern.Name()) + "\");");
  WriteText("\t\tset_obj_color(current_object,");
  WriteColour(object.color, variant == 1);
  WriteLine(");");
}

void MacroSaveFile::WriteSupportFunctions() {
  for (const char* line : kSupportFunctions) WriteLine(line);
}

void MacroSaveFile::WriteMain(double, double, double) {
  WriteSupportFunctions();
  WriteLine("main()");
  WriteLine("{");
  WriteLine("  double x_scale, y_scale, orig_x, orig_y, result, back_clicked;");
  WriteLine("");
  // back_clicked starts at 1 so the loop body runs once; a layer block's Back sets it to 1 again
  // to rerun the first dialog.
  WriteLine("  x_scale = 1;");
  WriteLine("  y_scale = 1;");
  WriteSymbolCalls();
  WriteLine("  back_clicked = 1;");
  WriteLine("  while (back_clicked == 1)");
  WriteLine("  {");
  WriteLine("  back_clicked = 0;");

  std::vector<const MacroResizeDataType*> wholeLayers;
  for (const MacroResizeDataType* option : MacroResizeInfo.Options)
    if (IsWholeLayer(*option)) wholeLayers.push_back(option);
  const int m = static_cast<int>(wholeLayers.size());
  // The first dialog is written only for two or more whole-layer options. Its result chooses the
  // layer block whose n matches: with three whole layers, the blocks test result == 0, 1 and 2.
  if (m >= 2) {
    WriteLine("  start_pict_dialog(\"" + EscapeText(MacroResizeInfo.Header) + "\");");
    for (const MacroResizeDataType* option : wholeLayers) WriteLine(PictureItem(*option));
    WriteLine("  run_pict(\"Next\");");
    WriteLine("  result=get_pict_result();");
  }
  for (int n = 0; n < m; ++n) WriteLayerBlock(*wholeLayers[static_cast<std::size_t>(n)], n, m);
  WriteLine("  }");
  WriteLine("  run_command(\"ZOOMALL\");}");
}

void MacroSaveFile::WriteLayerBlock(const MacroResizeDataType& wholeLayer, int n, int wholeLayerCount) {
  const std::vector<const MacroResizeDataType*> objectOptions = ObjectOptionsOf(wholeLayer);
  WriteLine("  if (result == " + Number(n) + ")");
  WriteLine("    {");
  // With no object options the whole layer is written. A single object option replaces the
  // whole-layer option, so only its named objects (and their group partners) are written and no
  // dialog appears. Two or more get a second dialog.
  if (objectOptions.empty()) {
    WriteOptionBlock(wholeLayer, false);
  } else if (objectOptions.size() == 1) {
    WriteOptionBlock(*objectOptions.front(), true);
  } else {
    WriteLine("  start_pict_dialog(\"" + EscapeText(wholeLayer.Title) + "\");");
    for (const MacroResizeDataType* option : objectOptions) WriteLine(PictureItem(*option));
    // With a single whole-layer option there is no first dialog to go back to, so only Next is
    // offered.
    if (wholeLayerCount < 2) {
      WriteLine("  run_pict(\"Next\");");
      WriteLine("    result=get_pict_result();");
    } else {
      // Back goes to the first dialog again: no object block runs in this pass.
      for (const char* line : {"  if (run_pict(\"Back\",\"Next\"))", "    {", "    result=get_pict_result();", "    }",
                               "  else", "  \t {", "    result = -1;", "  \t back_clicked = 1;", "  \t }"})
        WriteLine(line);
    }
    int i = 0;
    for (const MacroResizeDataType* option : objectOptions) {
      // Object blocks are numbered from 0 in list order, the order of their picture items in the
      // dialog above.
      WriteLine("    if (result == " + Number(i++) + ")");
      WriteLine("      {");
      WriteOptionBlock(*option, true);
      WriteLine("      }");
    }
  }
  // The inner dialog overwrote result with an object index, so it is set back to n. Otherwise a
  // later layer block whose n equals that index would also run: choosing object 2 inside layer
  // block 0 would also trigger block 2.
  WriteLine("    result = " + Number(n) + ";");
  WriteLine("    }");
}

void MacroSaveFile::WriteInput(const AnsiString& title) {
  const AnsiString t = EscapeText(title);
  const AnsiString hc = EscapeText(MacroResizeInfo.HorzCaption);
  const AnsiString vc = EscapeText(MacroResizeInfo.VertCaption);
  const AnsiString hp = EscapeText(RemoveExtension(MacroResizeInfo.HorzPict, true));
  const AnsiString vp = EscapeText(RemoveExtension(MacroResizeInfo.VertPict, true));
  const AnsiString horizontal = "      add_picture_input(\"" + hc + "\", x_scale, \"" + hp + "\");";
  const AnsiString vertical = "      add_picture_input(\"" + vc + "\", y_scale, \"" + vp + "\");";

  std::vector<AnsiString> inputs;
  AnsiString fallback;
  switch (MacroResizeInfo.ResizeType) {
    case kResizeProportional:
    case kResizeHorizontal:
      inputs = {horizontal};
      fallback = "      dialog_box(\"" + t + "\",\"" + hc + "\",x_scale);";
      break;
    case kResizeVertical:
      inputs = {vertical};
      fallback = "      dialog_box(\"" + t + "\",\"" + vc + "\",y_scale);";
      break;
    case kResizeDisproportional:
    case kResizeBoth:
      inputs = {horizontal, vertical};
      fallback = "      dialog_box(\"" + t + "\",\"" + hc + "\",x_scale,\"" + vc + "\", y_scale);";
      break;
    default:
      return;
  }
  // is_function lets the macro fall back to a plain dialog_box when start_picture_input is
  // unavailable where it runs. kResizeNone, or any unknown type, returned above with no input at
  // all.
  WriteLine("    if (is_function(\"start_picture_input\"))");
  WriteLine("      {");
  WriteLine("      start_picture_input(\"" + t + "\");");
  for (const AnsiString& line : inputs) WriteLine(line);
  WriteLine("      run_picture_input();");
  WriteLine("      }");
  WriteLine("    else");
  WriteLine("      {");
  WriteLine(fallback);
  WriteLine("      }");
}

void MacroSaveFile::WriteOptionBlock(const MacroResizeDataType& option, bool byObject) {
  const DrawingData& drawing = Drawing();
  std::vector<const ObjectClass*> owned;
  for (const ObjectClass* object : drawing.Objects())
    if (OptionOwnsObject(*object, option, byObject, false)) owned.push_back(object);

  // The box of the owned objects' point records (curves not sampled); an option
  // without points has the box 0, 0, 0, 0.
  bool anyPoint = false;
  // The first point seeds both minimum and maximum, so negative coordinates are kept. Points (2,3)
  // and (8,-1) give orig 2, -1, width 6 and height 4.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const ObjectClass* object : owned) {
    for (const PointClass* point : object->Points()) {
      if (!anyPoint) {
        minX = maxX = point->x;
        minY = maxY = point->y;
        anyPoint = true;
      }
      minX = std::min(minX, point->x);
      maxX = std::max(maxX, point->x);
      minY = std::min(minY, point->y);
      maxY = std::max(maxY, point->y);
    }
  }
  const AnsiString width = PatternNumberText(std::abs(maxX - minX));
  const AnsiString height = PatternNumberText(std::abs(maxY - minY));
  WriteLine("    orig_x = " + PatternZeroRuleText(minX) + ";");
  WriteLine("    orig_y = " + PatternZeroRuleText(minY) + ";");

  const int type = MacroResizeInfo.ResizeType;
  // Percentage types open the input at 100. Measurement types open it at the current width or
  // height through CheckFromMetric, so the user edits the real size. For kResizeNone no input is
  // written and no resize_obj follows, so these values go unused.
  switch (type) {
    case kResizeNone:
    case kResizeProportional:
    case kResizeDisproportional:
      WriteLine("    x_scale = 100;");
      WriteLine("    y_scale = 100;");
      break;
    case kResizeHorizontal:
    case kResizeVertical:
    case kResizeBoth:
      WriteLine("    x_scale = CheckFromMetric(" + width + ");");
      WriteLine("    y_scale = CheckFromMetric(" + height + ");");
      break;
    default:
      break;
  }
  WriteInput(option.Title);
  // Typed values become scale factors. A percentage of 150 gives 1.5. For kResizeHorizontal, a
  // width of 6 typed as 9 gives x_scale 9 / 6 = 1.5, and y_scale copies it.
  switch (type) {
    case kResizeProportional:
      WriteLine("    x_scale = x_scale/100;");
      WriteLine("    y_scale = x_scale;");
      break;
    case kResizeDisproportional:
      WriteLine("    x_scale = x_scale/100;");
      WriteLine("    y_scale = y_scale/100;");
      break;
    case kResizeHorizontal:
      WriteLine("    x_scale = CheckToMetric(x_scale)/" + width + ";");
      WriteLine("    y_scale = x_scale;");
      break;
    case kResizeVertical:
      WriteLine("    y_scale = CheckToMetric(y_scale)/" + height + ";");
      WriteLine("    x_scale = y_scale;");
      break;
    case kResizeBoth:
      WriteLine("    x_scale = CheckToMetric(x_scale)/" + width + ";");
      WriteLine("    y_scale = CheckToMetric(y_scale)/" + height + ";");
      break;
    default:
      break;
  }

  // The lower left corner of the owned objects' extents.
  bool anyExtent = false;
  double extLeft = 0, extBottom = 0;
  for (const ObjectClass* object : owned) {
    ObjectExtent extent = object->extent;
    if (!extent.computed) ComputeObjectExtent(extent, const_cast<ObjectClass*>(object));
    extLeft = anyExtent ? std::min(extLeft, extent.left) : extent.left;
    extBottom = anyExtent ? std::min(extBottom, extent.bottom) : extent.bottom;
    anyExtent = true;
  }

  const bool resizing = type != kResizeNone;
  const bool align = MacroResizeInfo.Align;
  // k counts every object and j only grouped ones, and both advance even for objects the option
  // does not own. LoadObject and GroupObject numbers therefore follow each object's place in the
  // whole drawing, not in the option.
  int k = 0;
  int j = 0;
  for (const ObjectClass* object : drawing.Objects()) {
    const bool grouped = IsGrouped(*object);
    if (OptionOwnsObject(*object, option, byObject, false)) {
      if (grouped) {
        const AnsiString member = "group_obj[" + Number(GroupedObjectIndex(*object)) + "]";
        WriteLine("    GroupObject" + Number(j) + "();");
        if (resizing) WriteLine("    resize_obj(" + member + ", x_scale, y_scale, orig_x, orig_y);");
        if (align) WriteLine("    move_obj(" + member + ", -orig_x, -orig_y);");
      } else {
        if (object->HasName()) WriteLine("    LoadObject" + Number(k) + "();");
        else WriteObject(*object);
        if (resizing) WriteLine("    resize_obj(current_object, x_scale, y_scale, orig_x, orig_y);");
        if (align) {
          WriteLine(object->HasName() ? AnsiString("    move_obj(current_object, -orig_x, -orig_y);")
                                      : "    move_obj(current_object, " + PatternNumberText(-extLeft) + ", " +
                                            PatternNumberText(-extBottom) + ");");
        }
      }
    }
    if (grouped) ++j;
    ++k;
  }
  // After the objects, a group's function is called for each group whose member 1 belongs to the
  // option.
  for (int id = drawing.FirstGroupId(); id != 0; id = drawing.NextGroupId(id)) {
    const ObjectClass* first = drawing.GroupMember(id, 1);
    if (first != nullptr && OptionOwnsObject(*first, option, byObject, false))
      WriteLine("    " + GroupFunctionName(id) + ";");
  }
}

bool MacroSaveFile::OptionOwnsObject(const ObjectClass& object, const MacroResizeDataType& option, bool byObject,
                                     bool noGroupSearch) const {
  // Direct ownership comes first. byObject with an empty ObjectName falls to the layer test, and
  // without byObject a named option owns nothing directly. Example: "Sleeve" on layer 2 is owned
  // by option Sleeve/2 with byObject, but an ungrouped neighbour on layer 2 is not.
  if (byObject && !option.ObjectName.empty()) {
    if (object.Name() == option.ObjectName && object.layer == option.Layer) return true;
  } else if (option.ObjectName.empty()) {
    if (object.layer == option.Layer) return true;
  }
  if (noGroupSearch || object.groupId == 0) return false;
  // A grouped object is also owned when a partner in its group is owned directly. The recursive
  // call passes noGroupSearch true, so the search stays one level deep and cannot loop between
  // partners.
  for (const ObjectClass* partner : Drawing().Objects()) {
    if (partner->groupId == object.groupId && OptionOwnsObject(*partner, option, byObject, true)) return true;
  }
  return false;
}
