// Recording commands into the command log on a drawing of 2,000 points: the time
// one command's entry takes when the log is empty and when it already holds 900
// entries. The two should match: each commit appends its entry, and an entry holds
// what its command changed. The time is per command; "log_bytes" is the log file's
// size afterwards.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/command_log_vr.h"
#include "core/t_function.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/undo_store.h"

namespace {

constexpr int kPieces = 20;
constexpr int kPointsPerPiece = 100;  // 2,000 points in all

void BuildDrawing(DrawingData& drawing) {
  ResetDrawingLayers(&drawing, "Layer");
  for (int piece = 0; piece < kPieces; ++piece) {
    ObjectClass* object = drawing.AddObject('P');
    object->SetName("Piece" + std::to_string(piece));
    for (int i = 0; i < kPointsPerPiece; ++i)
      object->AddPoint(piece * 30.0 + i * 0.2, (i % 7) * 0.5, 'L');
  }
}

// One move of one piece, recorded as the step machine records it.
void RecordMove(CommandLogVr& log, TFunction& command, DrawingData& drawing, int n) {
  log.NumberStartPositions();
  log.BeginCommand(&command);
  log.BeginDrawing(&drawing);
  log.AddMouse(1, nullptr, n * 0.1, 0.0, false);
  log.AddMouse(2, nullptr, n * 0.1 + 0.5, 0.25, false);
  int index = 0;
  for (ObjectClass* object : drawing.Objects())
    if (index++ == n % kPieces)
      for (PointClass* point : object->Points()) point->x += 0.5;
  log.NumberEndPositions();
  log.EndCommand(&drawing);
  log.CommitCommand(command.Name);
}

void BM_RecordCommand(benchmark::State& state) {
  const int before = static_cast<int>(state.range(0));
  UndoStore.Reset();
  DrawingData& drawing = *UndoStore.Current();
  BuildDrawing(drawing);
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "vestrel_command_log_bench.yaml";
  CommandLogVr log;
  log.SetFileName(path.string());
  TFunction command("Move");
  command.Flow = fMoveMove;
  command.Init();
  int n = 0;
  for (; n < before; ++n) RecordMove(log, command, drawing, n);
  for (auto _ : state) RecordMove(log, command, drawing, n++);
  state.counters["log_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  UndoStore.Reset();
}
// Commands 1-100 and 901-1,000 of a recording of 1,000.
BENCHMARK(BM_RecordCommand)->Arg(0)->Arg(900)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
