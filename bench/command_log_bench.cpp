// Recording commands into the command log, where every entry holds the whole
// drawing twice ("Begin" and "End"). Two questions:
// - Does a commit cost the same whatever the log's length? Commands 1-100 and
//   901-1,000 of a recording of 1,000 on a drawing of 2,000 points should match:
//   each commit appends its entry to the file.
// - How does a commit grow with the drawing? The same command on a drawing of
//   2,000 and of 20,000 points, each beside its anchor: writing that drawing twice
//   with DrawingToYaml and appending the text to a file, the least that any
//   recorder of whole drawings does.
// The time is per command. "entry_bytes" is the log's size per entry.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/command_log_vr.h"
#include "core/t_function.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/drawing_yaml.h"
#include "model/undo_store.h"

namespace {

constexpr int kPointsPerPiece = 100;

// 20 pieces give 2,000 points; 200 pieces 20,000.
void BuildDrawing(DrawingData& drawing, int pieces) {
  ResetDrawingLayers(&drawing, "Layer");
  for (int piece = 0; piece < pieces; ++piece) {
    ObjectClass* object = drawing.AddObject('P');
    object->SetName("Piece" + std::to_string(piece));
    for (int i = 0; i < kPointsPerPiece; ++i)
      object->AddPoint(piece * 30.0 + i * 0.2, (i % 7) * 0.5, 'L');
  }
}

// Moves one piece by half an inch.
void MovePiece(DrawingData& drawing, int n, int pieces) {
  int index = 0;
  for (ObjectClass* object : drawing.Objects())
    if (index++ == n % pieces)
      for (PointClass* point : object->Points()) point->x += 0.5;
}

// One move of one piece, recorded as the step machine records it.
void RecordMove(CommandLogVr& log, TFunction& command, DrawingData& drawing, int n, int pieces) {
  log.NumberStartPositions();
  log.BeginCommand(&command);
  log.BeginDrawing(&drawing);
  log.AddMouse(1, nullptr, n * 0.1, 0.0, false);
  log.AddMouse(2, nullptr, n * 0.1 + 0.5, 0.25, false);
  MovePiece(drawing, n, pieces);
  log.NumberEndPositions();
  log.EndCommand(&drawing);
  log.CommitCommand(command.Name);
}

std::filesystem::path LogPath() {
  return std::filesystem::temp_directory_path() / "vestrel_command_log_bench.yaml";
}

// Arguments: commands recorded before the timed ones, pieces of the drawing.
void BM_RecordCommand(benchmark::State& state) {
  const int before = static_cast<int>(state.range(0));
  const int pieces = static_cast<int>(state.range(1));
  UndoStore.Reset();
  DrawingData& drawing = *UndoStore.Current();
  BuildDrawing(drawing, pieces);
  const std::filesystem::path path = LogPath();
  CommandLogVr log;
  log.SetFileName(path.string());
  TFunction command("Move");
  command.Flow = fMoveMove;
  command.Init();
  int n = 0;
  for (; n < before; ++n) RecordMove(log, command, drawing, n, pieces);
  for (auto _ : state) RecordMove(log, command, drawing, n++, pieces);
  state.counters["points"] = pieces * kPointsPerPiece;
  state.counters["entry_bytes"] = static_cast<double>(std::filesystem::file_size(path)) / n;
  std::filesystem::remove(path);
  UndoStore.Reset();
}
// Commands 1-100 and 901-1,000 of a recording of 1,000; then commands 1-100 on the
// drawing ten times larger.
BENCHMARK(BM_RecordCommand)
    ->ArgNames({"before", "pieces"})
    ->Args({0, 20})
    ->Args({900, 20})
    ->Args({0, 200})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// The anchor: the drawing written twice and appended to a file per command.
void BM_WriteDrawingTwice(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  UndoStore.Reset();
  DrawingData& drawing = *UndoStore.Current();
  BuildDrawing(drawing, pieces);
  const std::filesystem::path path = LogPath();
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (!file) {
    state.SkipWithError("the log file cannot be written");
    return;
  }
  std::fclose(file);
  int n = 0;
  for (auto _ : state) {
    const AnsiString begin = DrawingToYaml(&drawing, false)->JoinLines();
    MovePiece(drawing, n++, pieces);
    const AnsiString end = DrawingToYaml(&drawing, false)->JoinLines();
    file = std::fopen(path.string().c_str(), "ab");
    if (!file) continue;
    std::fwrite(begin.data(), 1, begin.size(), file);
    std::fwrite(end.data(), 1, end.size(), file);
    std::fclose(file);
  }
  state.counters["points"] = pieces * kPointsPerPiece;
  state.counters["entry_bytes"] = static_cast<double>(std::filesystem::file_size(path)) / n;
  std::filesystem::remove(path);
  UndoStore.Reset();
}
BENCHMARK(BM_WriteDrawingTwice)->ArgName("pieces")->Arg(20)->Arg(200)->Iterations(100)->Unit(
    benchmark::kMillisecond);

}  // namespace
