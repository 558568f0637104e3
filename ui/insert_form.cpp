/*
 * Lets the user pick a symbol, a named object or a named group, previews it, and fills the insert
 * record with the pick. TabChange rebuilds the list for the current tab and reselects the row
 * remembered for that tab. ListClick gathers the picked item's objects into collected_ and copies
 * them into Data->Objects. FitPreview sets the preview's scale and origin so those objects fill
 * the box, and the event filter routes the box's paint events to PaintBoxPaint. While the form
 * exists the current drawing's vertex display is off; the destructor restores it.
 */
#include "ui/insert_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/insert_data.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/symbol.h"
#include "model/tolerance.h"
#include "ui/components.h"
#include "ui/qt_text.h"
#include "ui/canvas.h"
#include "ui/graphics_imp.h"

namespace {

// Side of the square preview box in pixels, used for both its width and height.
constexpr int kPreviewSide = 161;

// Both helpers give null while there is no SystemObject, and every caller checks for that.
DrawingData* Current() { return SystemObject ? SystemObject->CurrentDrawing() : nullptr; }
DrawingData* Library() { return SystemObject ? SystemObject->LibraryDrawing.get() : nullptr; }

// The first symbol whose name matches exactly; a null drawing gives null.
SymbolClass* FindSymbol(DrawingData* drawing, const AnsiString& name) {
  if (!drawing) return nullptr;
  for (SymbolClass* symbol : drawing->Symbols)
    if (symbol->Name() == name) return symbol;
  return nullptr;
}

}  // namespace

// The default factory builds a GraphicsImp. It takes its device height from the box when built,
// and PaintBoxPaint sets it again before every paint.
std::function<std::unique_ptr<AbstractGraphics>(QWidget*)> TInsertForm::MakePreviewGraphics =
    [](QWidget* paintBox) -> std::unique_ptr<AbstractGraphics> {
  auto preview = std::make_unique<GraphicsImp>();
  preview->DeviceHeight = paintBox->height();
  return preview;
};

TInsertForm::TInsertForm(QWidget* owner, InsertDataType* data)
    : QDialog(owner), TBaseForm(this, "InsertForm"), Data(data) {
  setWindowTitle("Select an item to insert:");
  auto* column = new QVBoxLayout(this);
  Tab = new QTabBar(this);
  Tab->setObjectName("Tab");
  for (const char* caption : {"Insert Symbol", "Insert Named Object", "Insert Named Goup"}) Tab->addTab(caption);
  column->addWidget(Tab);
  auto* row = new QHBoxLayout;
  List = new QListWidget(this);
  List->setObjectName("List");
  row->addWidget(List, 1);
  PaintBox1 = new PaintBox(this);
  PaintBox1->setObjectName("PaintBox");
  PaintBox1->setFixedSize(kPreviewSide, kPreviewSide);
  PaintBox1->installEventFilter(this);
  row->addWidget(PaintBox1, 0, Qt::AlignTop);
  column->addLayout(row, 1);
  AddOkCancelRow(this, column, OkButton, CancelButton);
  resize(420, 280);
  connect(Tab, &QTabBar::currentChanged, this, [this] { TabChange(); });
  connect(List, &QListWidget::currentRowChanged, this, [this] { ListClick(); });
  connect(OkButton, &QPushButton::clicked, this, [this] {
    OkButtonClick();
    accept();
  });

  // Made after PaintBox1 has its fixed size, so the factory reads the final height.
  Preview = MakePreviewGraphics(PaintBox1);
  if (Data) Data->Clear(false);
  // SavedVertices is set only when a drawing exists, and the destructor writes it back only in
  // that case.
  if (DrawingData* drawing = Current()) {
    SavedVertices = drawing->VerticesOn;
    drawing->VerticesOn = false;
    if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(false, true);
  }
  FinishDesign();
}

TInsertForm::~TInsertForm() {
  if (DrawingData* drawing = Current()) {
    drawing->VerticesOn = SavedVertices;
    if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(SavedVertices, true);
  }
}

void TInsertForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list is rebuilt on every show, after the base class has handled the event.
  TabChange();
}

void TInsertForm::TabChange() {
  {
    // Signals are blocked so that clearing the list does not run ListClick on a list being
    // emptied.
    const QSignalBlocker quiet(List);
    List->clear();
  }
  collected_.clear();
  if (Data) Data->Clear(false);
  PaintBox1->update();
  OkButton->setEnabled(false);
  DrawingData* library = Library();
  const int tab = Tab->currentIndex();
  QStringList names;
  if (tab == 0) {
    // Library symbols come first, then the current drawing's. A name found in both is listed
    // twice, and ListClick resolves both entries to the current drawing's symbol.
    for (DrawingData* drawing : {library, Current()})
      if (drawing)
        for (SymbolClass* symbol : drawing->Symbols) names.append(ToQt(symbol->Name()));
  } else if (tab == 1 && library) {
    for (ObjectClass* object : library->Objects())
      if (!object->Name().empty()) names.append(ToQt(object->Name()));
  } else if (tab == 2 && library) {
    // Group ids are walked until the id 0; groups without objects are left out.
    for (int id = library->FirstGroupId(); id != 0; id = library->NextGroupId(id))
      if (library->GroupHasObjects(id)) names.append(ToQt(library->GroupName(id)));
  }
  // With no names the list stays empty, OK stays disabled and the preview shows nothing.
  if (names.isEmpty()) return;
  {
    const QSignalBlocker quiet(List);
    List->addItems(names);
    // The row remembered for this tab is clamped to the new list. For example, SymbolIndex 7 with
    // three names selects row 2. ListClick is then called directly because signals were blocked.
    const int remembered = tab == 0 ? SymbolIndex : tab == 1 ? ObjectIndex : GroupIndex;
    List->setCurrentRow(std::clamp(remembered, 0, List->count() - 1));
  }
  ListClick();
  OkButton->setEnabled(true);
}

void TInsertForm::ListClick() {
  collected_.clear();
  PaintBox1->update();
  const int row = List->currentRow();
  // With no selected row the preview stays empty and nothing is recorded.
  if (row < 0) return;
  const AnsiString name = FromQt(List->item(row)->text());
  DrawingData* library = Library();
  const int tab = Tab->currentIndex();
  if (tab == 0) {
    SymbolClass* symbol = FindSymbol(Current(), name);
    if (!symbol) symbol = FindSymbol(library, name);
    if (symbol)
      for (ObjectClass* part : symbol->Parts()) collected_.push_back(part);
    SymbolIndex = row;
  } else if (tab == 1) {
    // Every library object with that name is collected, so objects sharing a name are inserted
    // together.
    if (library)
      for (ObjectClass* object : library->Objects())
        if (object->Name() == name) collected_.push_back(object);
    ObjectIndex = row;
  } else {
    // Any tab other than 0 and 1 is treated as the group tab. Each group of that name adds every
    // library object whose groupId matches it.
    if (library)
      for (int id = library->FirstGroupId(); id != 0; id = library->NextGroupId(id))
        if (library->GroupName(id) == name)
          for (ObjectClass* object : library->Objects())
            if (object->groupId == id) collected_.push_back(object);
    GroupIndex = row;
  }
  // The record tracks the preview on every click, not only on OK.
  if (Data) Data->Objects = collected_;
  FitPreview();
}

void TInsertForm::FitPreview() {
  if (collected_.empty() || !Preview) return;
  double left = 0, right = 0, bottom = 0, top = 0;
  bool first = true;
  for (ObjectClass* object : collected_) {
    ObjectExtent extent;
    ComputeObjectExtent(extent, object);
    left = first ? extent.left : std::min(left, extent.left);
    right = first ? extent.right : std::max(right, extent.right);
    bottom = first ? extent.bottom : std::min(bottom, extent.bottom);
    top = first ? extent.top : std::max(top, extent.top);
    first = false;
  }
  double width = right - left;
  double height = top - bottom;
  if (NearlyEqual(width, 0.0, 0)) {
    width = NearlyEqual(height, 0.0, 0) ? 1.0 : height;
    if (NearlyEqual(height, 0.0, 0)) height = 1.0;
  } else if (NearlyEqual(height, 0.0, 0)) {
    height = width;
  }
  GraphicsTabData& view = Preview->View();
  view.OriginX = 0;
  view.OriginY = 0;
  double viewWidth = 0, viewHeight = 0;
  // With the origin at zero, the world position of the box's top-right corner gives the box's
  // world width and height; fabs drops the sign that the y flip gives.
  Preview->DeviceToWorld(PaintBox1->width(), 0, viewWidth, viewHeight);
  viewWidth = std::fabs(viewWidth);
  viewHeight = std::fabs(viewHeight);
  // Example: a box of 100 by 100 world units and items of 50 by 20 give a factor of 0.9 × min(2,
  // 5) = 1.8.
  view.Scale *= 0.9 * std::min(viewWidth / width, viewHeight / height);
  // Measured again because the scale change altered the box's world size.
  Preview->DeviceToWorld(PaintBox1->width(), 0, viewWidth, viewHeight);
  viewWidth = std::fabs(viewWidth);
  viewHeight = std::fabs(viewHeight);
  // The origin is moved back by half the spare room. For example, left 10, box width 55.6 and
  // items 50 give an origin of 7.2.
  view.OriginX = left - (viewWidth - width) / 2;
  view.OriginY = bottom - (viewHeight - height) / 2;
  PaintBox1->update();
}

void TInsertForm::PaintBoxPaint() {
  // The preview is drawn on an image of the box's size and then shown.
  QImage image(PaintBox1->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  // Only a GraphicsImp can draw on the image; any other renderer leaves the box white.
  if (auto* renderer = dynamic_cast<GraphicsImp*>(Preview.get())) {
    TCanvas canvas(&image);
    renderer->Canvas = &canvas;
    renderer->DeviceHeight = PaintBox1->height();
    renderer->SetBackgroundWhite(true);
    for (ObjectClass* object : collected_) renderer->DrawObjectXor(object);
    // Cleared because the canvas lives on the stack and is gone after this function.
    renderer->Canvas = nullptr;
  }
  QPainter(PaintBox1).drawImage(0, 0, image);
}

bool TInsertForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PaintBox1 && event->type() == QEvent::Paint) {
    PaintBoxPaint();
    // Returning true stops the box's own painting from running after the image has been drawn.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TInsertForm::OkButtonClick() {
  if (!Data || !Preview) return;
  // Kind is the tab index: 0 for symbol, 1 for object, 2 for group.
  Data->Kind = Tab->currentIndex();
  Data->Name = List->currentItem() ? FromQt(List->currentItem()->text()) : AnsiString();
  // Truncated toward zero, so origins of 7.9 and −7.9 become 7 and −7.
  Data->OffsetX = static_cast<int>(std::trunc(Preview->View().OriginX));
  Data->OffsetY = static_cast<int>(std::trunc(Preview->View().OriginY));
  Data->Objects = collected_;
}
