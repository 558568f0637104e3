// Importing a DXF file against the DXF library's own parse of the same file, both
// timed in the same run on a generated file of 100,000 vertices in three shapes:
// polylines of 1,000 vertices, of 10,000 vertices, and one polyline of them all.
// The import is the whole of ReadDxf: reading the file, the clean copy, the
// library's parse of it, the conversion into objects and the joining. The anchor
// is the library's parse followed by the walk of its model that takes each
// polyline's vertices out, the least a program does to use the file. Both
// sides' output is checked after every run (outside the timing): the same
// number of pieces and of vertices, those of the generated file. Counters:
// "parse_ms" and "import_ms" per run, "ratio" (import / parse over all runs),
// "first_ratio" (the first run in the process, as a user meets it), "pieces"
// and "vertices" (of one run).
#include <benchmark/benchmark.h>

#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/entities/Polyline.h>
#include <dime/entities/Vertex.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/undo_store.h"
#include "production/dxf_holder.h"
#include "production/dxf_import.h"

namespace {

constexpr int kVertices = 100000;

// A file of polylines of `perPolyline` vertices, written as the library writes.
std::string GeneratedFile(int perPolyline) {
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  char buffer[128];
  for (int done = 0, polyline = 0; done < kVertices; ++polyline) {
    text += "  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n0\n";
    for (int i = 0; i < perPolyline && done < kVertices; ++i, ++done) {
      // A wavy run, its own row for every polyline, so that no two touch.
      const double x = i * 0.01;
      const double y = polyline * 50.0 + std::sin(i * 0.05) * 10.0;
      std::snprintf(buffer, sizeof buffer, "  0\nVERTEX\n  8\n0\n 10\n%g\n 20\n%g\n 30\n0.0\n", x,
                    y);
      text += buffer;
    }
    text += "  0\nSEQEND\n  8\n0\n";
  }
  text += "  0\nENDSEC\n  0\nEOF\n";
  return text;
}

std::string FileFor(int perPolyline) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("vestrel_dxf_bench_" + std::to_string(perPolyline) + ".dxf");
  if (!std::filesystem::exists(path)) {
    std::ofstream(path, std::ios::binary) << GeneratedFile(perPolyline);
  }
  return path.string();
}

// What one side gave: its pieces and their vertices.
struct Output {
  long pieces = 0;
  long vertices = 0;
  std::vector<double> coordinates;  // the anchor's: x and y of every vertex
};

bool TakeVertices(const dimeState*, dimeEntity* entity, void* userData) {
  auto& out = *static_cast<Output*>(userData);
  if (entity->typeId() != dimeBase::dimePolylineType) return true;
  auto* polyline = static_cast<dimePolyline*>(entity);
  ++out.pieces;
  for (int i = 0; i < polyline->getNumCoordVertices(); ++i) {
    const dimeVec3f& v = polyline->getCoordVertex(i)->getCoords();
    out.coordinates.push_back(v.x);
    out.coordinates.push_back(v.y);
    ++out.vertices;
  }
  return true;
}

// The pieces and vertices the import left in the drawing.
Output ImportedOutput(const DrawingData& drawing) {
  Output out;
  for (const ObjectClass* object : drawing.Objects()) {
    ++out.pieces;
    out.vertices += object->PointCount();
  }
  return out;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_DxfImportAgainstParse(benchmark::State& state) {
  const int perPolyline = static_cast<int>(state.range(0));
  const std::string path = FileFor(perPolyline);
  const long wantPieces = (kVertices + perPolyline - 1) / perPolyline;
  DrawingData drawing;
  ResetDrawingLayers(&drawing, "Layer");
  DrawingData* previous = UndoStore.Override();
  UndoStore.SetOverride(&drawing);
  double parse = 0.0;
  double import = 0.0;
  double firstRatio = 0.0;
  bool first = true;
  Output anchor;
  for (auto _ : state) {
    anchor = Output();
    const auto t0 = std::chrono::steady_clock::now();
    {
      dimeInput input;
      dimeModel model;
      if (!input.setFile(path.c_str()) || !model.read(&input)) {
        state.SkipWithError("the library could not parse the file");
        break;
      }
      model.traverseEntities(TakeVertices, &anchor, false, true, false);
    }
    const auto t1 = std::chrono::steady_clock::now();
    {
      DXFHolder holder(1.0);
      AnsiString message;
      if (!ReadDxf(holder, path, message)) {
        state.SkipWithError(message.c_str());
        break;
      }
    }
    const auto t2 = std::chrono::steady_clock::now();
    parse += Seconds(t1 - t0);
    import += Seconds(t2 - t1);
    if (first) firstRatio = Seconds(t2 - t1) / Seconds(t1 - t0);
    first = false;
    state.SetIterationTime(Seconds(t2 - t1));
    state.PauseTiming();
    const Output imported = ImportedOutput(drawing);
    if (anchor.pieces != wantPieces || anchor.vertices != kVertices ||
        imported.pieces != wantPieces || imported.vertices != kVertices) {
      const std::string why = "pieces and vertices: anchor " + std::to_string(anchor.pieces) +
                              " " + std::to_string(anchor.vertices) + ", import " +
                              std::to_string(imported.pieces) + " " +
                              std::to_string(imported.vertices) + ", file " +
                              std::to_string(wantPieces) + " " + std::to_string(kVertices);
      state.SkipWithError(why.c_str());
      state.ResumeTiming();
      break;
    }
    drawing.DeleteAllObjects();
    state.ResumeTiming();
  }
  UndoStore.SetOverride(previous);
  const double runs = static_cast<double>(state.iterations());
  if (runs > 0 && parse > 0) {
    state.counters["parse_ms"] = parse * 1000.0 / runs;
    state.counters["import_ms"] = import * 1000.0 / runs;
    state.counters["ratio"] = import / parse;
    state.counters["first_ratio"] = firstRatio;
    state.counters["pieces"] = static_cast<double>(anchor.pieces);
    state.counters["vertices"] = static_cast<double>(anchor.vertices);
  }
}

BENCHMARK(BM_DxfImportAgainstParse)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(kVertices)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
