/*
 * Builds the DXF export model of the current drawing and writes it to a file. The DXFHolder
 * constructor saves the screen background and vertex display and then switches them. It fills a
 * fresh model with the layer table and the HEADER, ENTITIES and BLOCKS sections, then draws every
 * visible object through a DXFgraphic. That renderer's line, polygon and text calls add POLYLINE
 * and TEXT entities to the holder's ENTITIES section, in the colour number nearest the pen.
 * WriteDxf renders the model into memory first and only then hands the whole text to the atomic
 * file writer. The destructor restores the saved display state and frees the library's leftover
 * heap arrays before the model is destroyed.
 */
#include "production/dxf_holder.h"

#include <dime/Model.h>
#include <dime/Output.h>
#include <dime/entities/Block.h>
#include <dime/entities/Entity.h>
#include <dime/entities/LWPolyline.h>
#include <dime/entities/Polyline.h>
#include <dime/entities/Text.h>
#include <dime/entities/Vertex.h>
#include <dime/sections/BlocksSection.h>
#include <dime/sections/EntitiesSection.h>
#include <dime/sections/Section.h>
#include <dime/sections/TablesSection.h>
#include <dime/tables/LayerTable.h>
#include <dime/tables/Table.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/atomic_file.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "production/dxf_colors.h"

namespace {

// A layer name and the LAYER table position it must occupy; AddDxfLayer fills any positions below
// it that are still empty with filler entries.
struct NamedLayer {
  const char* name;
  int number;
};

// The apparel industry's layer numbers, in the order the table is built.
constexpr NamedLayer kApparelLayers[] = {
    {"BoundaryLineLayer", 1},
    {"TurnPointLayer", 2},
    {"CurvePointLayer", 3},
    {"VSlitNotchLayer", 4},
    {"GradeReferenceLineLayer", 5},
    {"MirrorLineLayer", 6},
    {"GrainLineLayer", 7},
    {"InternalLineLayer", 8},
    {"StripeReferenceLineLayerLayer", 9},
    {"PlaidReferenceLineLayerLayer", 10},
    {"InternalCutoutLayer", 11},
    {"ReservedLayer", 12},
    {"DrillHoleLayer", 13},
    {"SewLineLayer", 14},
    {"AnnotationTextLayer", 15},
    {"TNotchLayer", 80},
    {"CastleNotchLayer", 81},
    {"CheckNotchLayer", 82},
    {"UNotchLayer", 83},
    {"QualityValidationCurveLayer", 84},
};

// Colour number of the named layers, flags of every entry, and colour number of the filler entries
// that AddDxfLayer creates.
constexpr int kNamedLayerColor = -1;
constexpr int kLayerFlags = 64;
constexpr int kFillerLayerColor = 16;

// Adds a POLYLINE of the given points (already in DXF units) to the model.
dimePolyline* AddPolyline(DXFHolder& holder, const std::vector<dimeVec3f>& points, int flags,
                          int colorNumber) {
  // Without an ENTITIES section nothing is added and null is returned, as happens when a section
  // could not be created.
  dimeEntitiesSection* entities = holder.Entities();
  if (entities == nullptr) return nullptr;
  dimeMemHandler* memory = holder.Model()->getMemHandler();
  auto* polyline = static_cast<dimePolyline*>(dimeEntity::createEntity("POLYLINE", memory));
  if (polyline == nullptr) return nullptr;
  // The polyline enters the section before its vertices exist, so a failure further on still
  // leaves it in the model.
  entities->insertEntity(polyline);
  std::vector<dimeVertex*> vertices;
  vertices.reserve(points.size());
  for (const dimeVec3f& p : points) {
    auto* vertex = static_cast<dimeVertex*>(dimeEntity::createEntity("VERTEX", memory));
    // A vertex the library fails to create is skipped, so the polyline can hold fewer vertices
    // than points.
    if (vertex == nullptr) continue;
    vertex->setCoords(p);
    vertices.push_back(vertex);
  }
  // With no vertices no array is set, and the polyline stays in the section empty.
  if (!vertices.empty()) {
    polyline->setCoordVertices(vertices.data(), static_cast<int>(vertices.size()), memory);
  }
  polyline->setFlags(static_cast<int16>(flags));
  polyline->setColorNumber(static_cast<int16>(colorNumber));
  return polyline;
}

// The library's memory handler packs objects at 4-byte boundaries, which breaks
// the alignment its own classes need; the model therefore keeps them on the heap.
std::unique_ptr<dimeModel> NewModel() { return std::make_unique<dimeModel>(false); }

// Drawing inches times DXF units per inch, with z always 0; for example, x 2 at scale 25.4 gives
// 50.8.
dimeVec3f ToDxf(double x, double y, double scale) {
  return dimeVec3f(static_cast<dxfdouble>(x * scale), static_cast<dxfdouble>(y * scale), 0.0f);
}

}  // namespace

// NaN and the infinities fail the first test; 0 and negatives fail the second.
bool IsValidDxfScale(double scale) { return std::isfinite(scale) && scale > 0.0; }

// Each saved value is read before it is changed. With no screen, savedBackground_ keeps its
// default of true for the destructor to restore.
DXFHolder::DXFHolder(double scale) : scale_(scale), model_(NewModel()) {
  if (AbstractGraphics* screen = GetScreenGraphics()) {
    savedBackground_ = screen->BackgroundWhite;
    screen->SetBackgroundWhite(true);
  }
  if (DrawingData* drawing = CurrentDrawing()) {
    savedVertexDisplay_ = drawing->VerticesShown() ? 1 : 0;
    drawing->VerticesOn = false;
  }
  if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(false, true);

  // The tables must exist before the layers, because AddDxfLayer does nothing while LayerTable()
  // is null.
  model_->init();
  CreateTables();
  // The layers go in ascending number, each call starting at the model's current layer count.
  // After entry 15, for example, the call for 80 first adds filler entries for the positions in
  // between.
  for (const NamedLayer& layer : kApparelLayers) {
    AddDxfLayer(*this, layer.name, layer.number, kNamedLayerColor, kLayerFlags);
  }
  dimeMemHandler* memory = model_->getMemHandler();
  // A section the library fails to create is skipped. Without ENTITIES, every later add returns
  // early and the file has no entities.
  for (const char* name : {"HEADER", "ENTITIES", "BLOCKS"}) {
    if (dimeSection* section = dimeSection::createSection(name, memory)) {
      model_->insertSection(section);
    }
  }

  DrawingData* drawing = CurrentDrawing();
  // Without a drawing or with an unusable scale, the holder keeps its sections but gets no
  // entities.
  if (drawing == nullptr || !IsValidDxfScale(scale_)) return;
  DXFgraphic renderer(*this);
  for (ObjectClass* object : drawing->Objects()) {
    if (object->IsVisible()) renderer.DrawObject(object, object->color, 0, nullptr, 0, 0);
  }
}

// This restores the state the constructor saved. The arrays are freed here because the model
// itself goes only after this body, when model_ is destroyed.
DXFHolder::~DXFHolder() {
  if (DrawingData* drawing = CurrentDrawing()) drawing->VerticesOn = savedVertexDisplay_ != 0;
  if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(savedVertexDisplay_ != 0, true);
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->SetBackgroundWhite(savedBackground_);
  FreeUnownedArrays();
}

dimeEntitiesSection* DXFHolder::Entities() const {
  return static_cast<dimeEntitiesSection*>(model_->findSection("ENTITIES"));
}

// The old model's arrays are freed while it still exists. The table pointers belonged to it, so
// they are cleared. The new model is not initialised and has no sections until callers add them.
void DXFHolder::ResetModel() {
  FreeUnownedArrays();
  tables_ = nullptr;
  layerTable_ = nullptr;
  model_ = NewModel();
}

void DXFHolder::CreateTables() {
  // The loop walks backwards so that removing a section does not shift the indices still to be
  // checked.
  for (int i = model_->getNumSections() - 1; i >= 0; --i) {
    if (model_->getSection(i)->typeId() == dimeBase::dimeTablesSectionType) {
      model_->removeSection(i);
    }
  }
  dimeMemHandler* memory = model_->getMemHandler();
  // The tables section belongs to the model once inserted, and the layer table belongs to the
  // tables section, so neither pointer is freed here.
  tables_ = new dimeTablesSection(memory);
  model_->insertSection(tables_);
  layerTable_ = new dimeTable(memory);
  tables_->insertTable(layerTable_);
}

// The library keeps a TEXT's string and an LWPOLYLINE's vertex arrays on the heap
// and never frees them (the entities' destructors leave them); they are freed here,
// just before the model goes.
void DXFHolder::FreeUnownedArrays() {
  // A holder whose model is already gone has nothing left to free.
  if (!model_) return;
  auto release = [](dimeEntity* entity) {
    if (entity == nullptr) return;
    if (entity->typeId() == dimeBase::dimeTextType) {
      delete[] static_cast<dimeText*>(entity)->getTextString();
    } else if (entity->typeId() == dimeBase::dimeLWPolylineType) {
      auto* polyline = static_cast<dimeLWPolyline*>(entity);
      for (const dxfdouble* array : {polyline->getXCoords(), polyline->getYCoords(),
                                     polyline->getBulges(), polyline->getStartingWidths(),
                                     polyline->getEndWidths()}) {
        delete[] array;
      }
    }
  };
  // Only ENTITIES and the entities of each block are visited; other sections hold no TEXT or
  // LWPOLYLINE.
  for (int i = 0; i < model_->getNumSections(); ++i) {
    dimeSection* section = model_->getSection(i);
    if (section->typeId() == dimeBase::dimeEntitiesSectionType) {
      auto* entities = static_cast<dimeEntitiesSection*>(section);
      for (int e = 0; e < entities->getNumEntities(); ++e) release(entities->getEntity(e));
    } else if (section->typeId() == dimeBase::dimeBlocksSectionType) {
      auto* blocks = static_cast<dimeBlocksSection*>(section);
      for (int b = 0; b < blocks->getNumBlocks(); ++b) {
        dimeBlock* block = blocks->getBlock(b);
        for (int e = 0; e < block->getNumEntities(); ++e) release(block->getEntity(e));
      }
    }
  }
}

void AddDxfLayer(DXFHolder& holder, const AnsiString& name, int layerNumber, int colorNumber,
                 int flags) {
  dimeModel* model = holder.Model();
  dimeTable* table = holder.LayerTable();
  if (table == nullptr) return;
  dimeMemHandler* memory = model->getMemHandler();
  // Positions run from the current count up to and including layerNumber. If that position already
  // exists, no entry is added and the name is not used.
  for (int p = model->getNumLayers(); p <= layerNumber; ++p) {
    const bool named = p == layerNumber;
    const AnsiString entryName = named ? name : "LAYER" + std::to_string(p);
    auto* entry = new (memory) dimeLayerTable;
    entry->setLayerName(entryName.c_str(), memory);
    entry->setColorNumber(static_cast<int16>(named ? colorNumber : kFillerLayerColor));
    // Both records at once: the library's one-record setter copies its record
    // array from a null pointer when the entry has none yet.
    const int codes[2] = {6, 70};
    dimeParam values[2];
    values[0].string_data = "CONTINUOUS";
    // The named entry takes the caller's flags; filler entries take kLayerFlags.
    values[1].int16_data = static_cast<int16>(named ? flags : kLayerFlags);
    entry->setRecords(codes, values, 2, memory);
    entry->registerLayer(model);
    table->insertTableEntry(entry);
  }
}

// The colour number is returned even when the polyline could not be added.
int ExportDxfPolyline(DXFHolder& holder, const ObjectClass& object) {
  std::vector<dimeVec3f> points;
  for (const PointClass* p : object.Points()) points.push_back(ToDxf(p->x, p->y, holder.Scale()));
  const int colorNumber = NearestAciColor(object.color);
  AddPolyline(holder, points, 0, colorNumber);
  return colorNumber;
}

bool WriteDxf(DXFHolder& holder, const AnsiString& fileName, AnsiString& message) {
  message.clear();
  if (!IsValidDxfScale(holder.Scale())) {
    message = kDxfUnitsRefused;
    return false;
  }
  // The file's text is made in memory first; what fails there has no reason of the
  // system's to tell but a lack of memory.
  char* buffer = nullptr;
  std::size_t size = 0;
  // errno is cleared so that ENOMEM seen afterwards comes from this memory stream and its writing.
  errno = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  bool written = memory != nullptr;
  if (written) {
    {
      // The output object lives in its own scope so that it is finished before the stream is
      // closed.
      dimeOutput output;
      written = output.setFileHandle(memory) && holder.Model()->write(&output);
    }
    // Closing flushes the stream, and buffer and size are final only after it; a failed close
    // fails the whole write.
    written = std::fclose(memory) == 0 && written;
  }
  // Any failure other than a lack of memory is reported with code 0.
  const int madeFailure = errno == ENOMEM ? ENOMEM : 0;
  // The text is copied out so that the stream's buffer can be released with free, as
  // open_memstream requires.
  const std::string text = buffer != nullptr ? std::string(buffer, size) : std::string();
  std::free(buffer);
  if (!written) {
    message = CannotWriteMessage(fileName, madeFailure);
    return false;
  }
  if (!WriteFileAtomically(fileName, text)) {
    // WriteFileAtomically leaves its own failure code in errno.
    message = CannotWriteMessage(fileName, errno);
    return false;
  }
  return true;
}

DXFgraphic::DXFgraphic(DXFHolder& holder) : holder_(holder) {}

DXFgraphic::~DXFgraphic() = default;

namespace {

// The lines of a text: a line feed, a carriage return or both together end one.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    // "a\r\nb\n" gives "a", "b" and "" here. A trailing line end leaves an empty last line, and an
    // empty text gives one empty line.
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

void DXFgraphic::DrawTextObject(const ObjectClass& object, int /*mode*/) {
  const PointClass* origin = object.FirstPoint();
  dimeEntitiesSection* entities = holder_.Entities();
  if (origin == nullptr || entities == nullptr) return;
  // A TEXT holds one line: each line of the text is a TEXT of its own, the next
  // one line spacing further down across the baseline.
  const double spacing = object.size * kDxfLineSpacing;
  // The direction at right angles below the baseline. At angle 0 with size 3, each line lies 5
  // further down in y.
  const double downX = std::sin(object.angle) * spacing;
  const double downY = -std::cos(object.angle) * spacing;
  const std::vector<std::string_view> lines = TextLines(object.text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto* text = static_cast<dimeText*>(
        dimeEntity::createEntity("TEXT", holder_.Model()->getMemHandler()));
    // If a TEXT cannot be created, the remaining lines are dropped while the earlier ones stay in
    // the model.
    if (text == nullptr) return;
    entities->insertEntity(text);
    text->setColorNumber(static_cast<int16>(NearestAciColor(PenColor)));
    const double shift = static_cast<double>(i);
    // The offset is added in drawing inches, and the point is scaled after.
    text->setOrigin(ToDxf(origin->x + shift * downX, origin->y + shift * downY, holder_.Scale()));
    // The height first: setting the string derives the library's width from it.
    text->setHeight(static_cast<dxfdouble>(object.size * holder_.Scale()));
    const std::string line(lines[i]);
    text->setTextString(line.c_str());
    // The object's angle is in radians; DXF rotation is in degrees.
    text->setRotation(static_cast<dxfdouble>(object.angle * 180.0 / std::numbers::pi));
  }
}

bool DXFgraphic::ShowArrows() const { return false; }
bool DXFgraphic::ShowArrowNames() const { return false; }
bool DXFgraphic::ShowArrowValues() const { return false; }

int DXFgraphic::LengthFormat() const {
  const AbstractGraphics* screen = GetScreenGraphics();
  return screen != nullptr ? screen->LengthFormat() : 0;
}

// The line goes through ExportDxfPolyline as an open two-point object, so its colour is matched
// the same way as polygons.
void DXFgraphic::DrawLine(double x1, double y1, double x2, double y2) {
  ObjectClass segment('P');
  segment.AddPoint(x1, y1, 'O');
  segment.AddPoint(x2, y2, 'O');
  // The renderer's pen, as for polygons: the object's own colour resolved.
  segment.color = PenColor;
  ExportDxfPolyline(holder_, segment);
}

// An empty span adds nothing; a single point gives two identical vertices.
void DXFgraphic::DrawPolygon(std::span<const WorldPoint> points) {
  if (points.empty()) return;
  std::vector<dimeVec3f> vertices;
  vertices.reserve(points.size() + 1);
  for (const WorldPoint& p : points) vertices.push_back(ToDxf(p.X, p.Y, holder_.Scale()));
  // The first vertex is repeated as well as the CLOSED flag being set, so the outline also ends
  // where it began.
  vertices.push_back(vertices.front());
  AddPolyline(holder_, vertices, dimePolyline::CLOSED, NearestAciColor(PenColor));
}

// Device points are mapped back to world points so that DrawLine applies the DXF scale to them
// like any other line.
void DXFgraphic::DrawDeviceLine(int x1, int y1, int x2, int y2) {
  double wx1 = 0.0, wy1 = 0.0, wx2 = 0.0, wy2 = 0.0;
  DeviceToWorld(x1, y1, wx1, wy1);
  DeviceToWorld(x2, y2, wx2, wy2);
  DrawLine(wx1, wy1, wx2, wy2);
}
