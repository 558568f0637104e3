/*
 * Builds the inspector's three tab pages and fills them for an object and a point. BuildInspector
 * names each control, and ShowInspectorInfo finds every control by that name through findChild, so
 * a name changed in one place only makes the other skip that field. StyleSample paints the fill or
 * line preview from the colours and styles that ShowInspectorInfo sets before calling update.
 * Filling also loads or releases the background picture so it matches the current drawing.
 */
#include "ui/inspector_panel.h"

#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <charconv>

#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "ui/draw_area.h"
#include "ui/graphics_imp.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/translated_format.h"

namespace {

// Starting width and least width of the panel, in pixels.
constexpr int kInspectorWidth = 140;
constexpr int kInspectorMinWidth = 100;
// Height shared by the colour panel and both style samples.
constexpr int kSampleHeight = 18;

// Null when no child has that name; SetField then leaves the field alone.
QLabel* Field(const TForm1& form, const char* name) { return form.findChild<QLabel*>(name); }

void SetField(const TForm1& form, const char* name, const AnsiString& text) {
  if (QLabel* label = Field(form, name)) label->setText(ToQt(text));
}

// The shortest text that reads back as the same double.
AnsiString ShortestText(double value) {
  // to_chars with no format writes the shortest text that reads back the same, for example 0.1 as
  // "0.1"; 32 bytes hold any double.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return AnsiString(buffer, result.ptr);
}

AnsiString PointTypeText(int type) {
  switch (type) {
    // Point type codes are single characters; any other code reads "No type".
    case 'C': return "Arc Corner";
    case 'I': return "Insertion";
    case 'L': return "Closed";
    case 'O': return "Open";
    case 'X': return "Arc Start";
    default: return "No type";
  }
}

// Loads the drawing's background picture when it names another file than the one
// loaded; releases it when the drawing names none.
void SyncBackgroundPicture(const DrawingData* drawing) {
  // A null drawing counts as a drawing that names no picture.
  const AnsiString name = drawing ? drawing->BackgroundPicture : AnsiString();
  if (name.empty()) {
    BackgroundBitmap.reset();
    BackgroundBitmapName.clear();
    return;
  }
  // A picture already loaded under the same name is kept and not loaded again.
  if (BackgroundBitmap && BackgroundBitmapName == name) return;
  // A file that cannot be loaded leaves an empty picture.
  BackgroundBitmap = std::make_unique<QImage>();
  BackgroundBitmap->load(ToQt(name));
  BackgroundBitmapName = name;
}

}  // namespace

StyleSample::StyleSample(Kind kind, QWidget* parent) : PaintBox(parent), SampleKind(kind) {
  setFixedHeight(kSampleHeight);
  setMinimumWidth(40);
}

void StyleSample::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  // One pixel is taken off the right and bottom so the one-pixel frame stays inside the widget.
  const QRect box = rect().adjusted(0, 0, -1, -1);
  canvas.fillRect(box, Window);
  if (SampleKind == FillSample) {
    canvas.setPen(Frame);
    canvas.setBrush(QBrush(Ink, Brush));
    canvas.drawRect(box);
    return;
  }
  canvas.setPen(Frame);
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(box);
  QPen pen(Ink);
  pen.setStyle(Pen);
  canvas.setPen(pen);
  // The middle row of the frame; for a height of 18 the frame spans 0 to 16 and the line lies at y
  // 8.
  const int y = (box.top() + box.bottom()) / 2;
  canvas.drawLine(box.right(), y, box.left(), y);
}

void TForm1::BuildInspector() {
  IDPanelAndClose = new Panel(this);
  IDPanelAndClose->setObjectName("IDPanelAndClose");
  IDPanelAndClose->setMinimumWidth(kInspectorMinWidth);
  IDPanelAndClose->SetPanelWidth(kInspectorWidth);
  IDPanelAndClose->setAutoFillBackground(true);
  IDPanelAndClose->setPalette(QPalette(QColor(212, 208, 200)));
  auto* column = new QVBoxLayout(IDPanelAndClose);
  column->setContentsMargins(2, 2, 2, 2);
  IDPanel = new QTabWidget(IDPanelAndClose);
  IDPanel->setObjectName("IDPanel");
  column->addWidget(IDPanel, 1);

  struct FieldDesign {
    const char* caption;
    const char* name;
  };
  // Each field's object name is the key ShowInspectorInfo uses to find it. Captions can change
  // freely, names cannot.
  auto addPage = [this](const char* pageName, const char* caption,
                        std::initializer_list<FieldDesign> fields) {
    auto* page = new QWidget;
    page->setObjectName(pageName);
    page->setProperty("componentClass", "TTabSheet");
    auto* form = new QFormLayout(page);
    form->setContentsMargins(2, 2, 2, 2);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    for (const FieldDesign& f : fields) {
      QWidget* control = nullptr;
      const AnsiString name = f.name;
      // Only these three names get special controls; every other field is a QLabel set through
      // SetField.
      if (name == "ObjectColor") {
        auto* sample = new Panel(page);
        sample->setFixedHeight(kSampleHeight);
        sample->setFrameShape(QFrame::Box);
        sample->setAutoFillBackground(true);
        control = sample;
      } else if (name == "ObjectIdFillStyleCanvas") {
        control = new StyleSample(StyleSample::FillSample, page);
      } else if (name == "ObjectIdLineStyleCanvas") {
        control = new StyleSample(StyleSample::LineSample, page);
      } else {
        control = new QLabel(page);
      }
      control->setObjectName(f.name);
      form->addRow(f.caption, control);
    }
    IDPanel->addTab(page, caption);
  };
  addPage("ObjectSheet", "Object",
          {{"Name", "ObjectName"},
           {"Position", "InspectorObjPointsLabel"},
           {"Colour", "ObjectColor"},
           {"Layer", "ObjectLayer"},
           {"Group", "ObjectGroup"},
           {"Fill style", "ObjectIdFillStyleCanvas"},
           {"Line type", "ObjectIdLineStyleCanvas"},
           {"Line width", "LineWidthEdit"}});
  addPage("PointSheet", "Point",
          {{"Position", "InspectorPntPositionLabel"},
           {"Name", "PointEdit"},
           {"Type", "PointTypeEdit"},
           {"X Coordinate", "PointX"},
           {"Y Coordinate", "PointY"}});
  addPage("TextSheet", "Text",
          {{"Size", "SizeEdit"}, {"Angle", "AngleEdit"}, {"Text", "TextEdit"}, {"Font", "FontEdit"}});

  ClosePanel = new QPushButton("Close", IDPanelAndClose);
  ClosePanel->setObjectName("ClosePanel");
  // NoFocus keeps the focus where it was when the button is clicked; the click goes through
  // MenuItemHandler like a menu command.
  ClosePanel->setFocusPolicy(Qt::NoFocus);
  column->addWidget(ClosePanel);
  connect(ClosePanel, &QPushButton::clicked, this, [this] { MenuItemHandler("ClosePanel"); });
}

void ShowInspectorInfo(TForm1& form, ObjectClass* object, PointClass* point) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  SyncBackgroundPicture(drawing);
  auto* colorSample = form.findChild<Panel*>("ObjectColor");
  auto* fillSample = form.findChild<StyleSample*>("ObjectIdFillStyleCanvas");
  auto* lineSample = form.findChild<StyleSample*>("ObjectIdLineStyleCanvas");
  // With no object every text field is cleared, the colour panel takes the group label's
  // background colour, and the samples are hidden. The point fields are cleared further down too.
  if (!object) {
    for (const char* name : {"ObjectName", "InspectorObjPointsLabel", "ObjectLayer", "ObjectGroup",
                             "LineWidthEdit", "TextEdit", "SizeEdit", "AngleEdit", "FontEdit"})
      SetField(form, name, "");
    if (colorSample)
      if (QLabel* group = Field(form, "ObjectGroup"))
        colorSample->setPalette(QPalette(group->palette().color(QPalette::Window)));
    if (fillSample) fillSample->hide();
    if (lineSample) lineSample->hide();
  } else {
    // The position is counted from 1, as in "Object 3 of 10".
    const int position = drawing ? drawing->Objects().IndexOf(object) + 1 : 0;
    const int count = drawing ? drawing->ObjectCount() : 0;
    SetField(form, "InspectorObjPointsLabel", FormatTranslated("Object %d of %d", position, count));
    DrawColor color = object->color;
    // A colour that defers to its layer shows that layer's colour.
    if (color.UseLayer && drawing) color = drawing->Layer(object->layer).color;
    if (colorSample) colorSample->setPalette(QPalette(ToQColor(color)));
    // A negative layer index shows an empty layer name.
    SetField(form, "ObjectLayer",
             object->layer < 0 || !drawing ? AnsiString() : drawing->Layer(object->layer).name);
    SetField(form, "ObjectGroup", drawing ? drawing->GroupName(object->groupId) : AnsiString());

    const AbstractGraphics* screen = GetScreenGraphics();
    // With no screen renderer the samples use the white-background colours.
    const bool white = !screen || screen->BackgroundWhite;
    const QColor window = white ? Qt::white : Qt::black;
    const QColor frame = white ? Qt::black : Qt::white;
    // The ink is the colour as the screen shows it on its background, when a screen renderer
    // exists.
    const QColor ink = ToQColor(screen ? screen->VisibleColor(color) : color);
    for (StyleSample* sample : {fillSample, lineSample}) {
      if (!sample) continue;
      sample->Window = window;
      sample->Frame = frame;
      sample->Ink = ink;
      sample->Brush = FillBrushStyle(PatternIndexFromName(object->pattern));
      sample->Pen = LinePenStyle(object->GetLineStyle());
      sample->update();
    }
    // Fill and line samples and the line width apply only to objects of type 'P' or 'm'.
    const bool piece = object->type == 'P' || object->type == 'm';
    if (fillSample) fillSample->setVisible(piece);
    if (lineSample) lineSample->setVisible(piece);
    SetField(form, "LineWidthEdit", piece ? std::to_string(object->GetLineWidth()) : AnsiString());

    const bool text = object->type == 'T';
    SetField(form, "TextEdit", text ? object->text : AnsiString());
    SetField(form, "FontEdit", text ? object->font.Name : AnsiString());
    // Size and angle apply to types 'T' and 'I'; the size is converted to display units and the
    // angle from radians to degrees.
    const bool sized = text || object->type == 'I';
    const double size =
        SystemObject ? SystemObject->ToDisplayUnits(object->size, false) : object->size;
    SetField(form, "SizeEdit", sized ? ShortestText(size) : AnsiString());
    SetField(form, "AngleEdit",
             sized ? ShortestText(object->angle * 180.0 / 3.141592653589793) : AnsiString());
  }

  // The point page is cleared whenever the object or the point is missing. ObjectName is set only
  // below, so it keeps its last text unless both are given.
  if (!point || !object) {
    for (const char* name :
         {"InspectorPntPositionLabel", "PointEdit", "PointTypeEdit", "PointX", "PointY"})
      SetField(form, name, "");
    return;
  }
  SetField(form, "ObjectName", object->GetName());
  SetField(form, "InspectorPntPositionLabel",
           FormatTranslated("Point %d of %d", object->PointIndex(point), object->PointCount()));
  SetField(form, "PointEdit", point->GetName());
  const AnsiString type = PointTypeText(point->type);
  // The type text is translated only when SystemObject exists.
  SetField(form, "PointTypeEdit", SystemObject ? SystemObject->Translate(type) : type);
  const double x = SystemObject ? SystemObject->ToDisplayUnits(point->x, false) : point->x;
  const double y = SystemObject ? SystemObject->ToDisplayUnits(point->y, false) : point->y;
  SetField(form, "PointX", SystemAbstract::FormatNumber(x));
  SetField(form, "PointY", SystemAbstract::FormatNumber(y));
}
