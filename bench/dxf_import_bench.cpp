// Importing a DXF file against the DXF library's own parse of the same file, both
// timed in the same run on a generated file of 100,000 vertices in three shapes:
// polylines of 1,000 vertices, of 10,000 vertices, and one polyline of them all.
// The import is the whole of ReadDxf: reading the file, the clean copy, the
// library's parse of it, the conversion into objects and the joining. Counters:
// "parse_ms" and "import_ms" per run, "ratio" (import / parse over all runs) and
// "first_ratio" (the first run in the process, as a user meets it).
#include <benchmark/benchmark.h>

#include <dime/Input.h>
#include <dime/Model.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_DxfImportAgainstParse(benchmark::State& state) {
  const std::string path = FileFor(static_cast<int>(state.range(0)));
  DrawingData drawing;
  ResetDrawingLayers(&drawing, "Layer");
  DrawingData* previous = UndoStore.Override();
  UndoStore.SetOverride(&drawing);
  double parse = 0.0;
  double import = 0.0;
  double firstRatio = 0.0;
  bool first = true;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    {
      dimeInput input;
      dimeModel model;
      if (!input.setFile(path.c_str()) || !model.read(&input)) {
        state.SkipWithError("the library could not parse the file");
        break;
      }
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
