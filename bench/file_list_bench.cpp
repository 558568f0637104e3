// The file dialog's listing of a large folder (10,000 files, half of the chosen
// kind, and 200 subfolders) against a bare walk of the same folder that reads every
// entry's name, size and time; and one typed character's refresh of the name
// suggestions. Each listing is timed as the user meets it: the first fill in this
// process and the repeats.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/bench_application.h"
#include "core/file_kinds.h"
#include <QComboBox>

#include "ui/file_dialog_form.h"

namespace fs = std::filesystem;

namespace {

const fs::path& BigFolder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / ("vestrel_file_list_" + std::to_string(getpid()));
    fs::create_directories(path);
    for (int i = 0; i < 10000; ++i)
      std::ofstream(path / ("piece" + std::to_string(i) + (i % 2 ? ".ves" : ".dxf"))) << "x";
    for (int i = 0; i < 200; ++i) fs::create_directories(path / ("folder" + std::to_string(i)));
    return path;
  }();
  // The folder goes when the run ends.
  static const struct Remove {
    ~Remove() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } remove;
  return folder;
}

struct Record {
  VesExtType kind{"Patterns", "Pattern Files", "ves", true};
  VesDirType dir;
  Record() { dir.Init("BenchPatterns", "Open", "Save", &kind, fkPersonal); }
};

void BM_BareWalk(benchmark::State& state) {
  const fs::path& folder = BigFolder();
  for (auto _ : state) {
    std::size_t total = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      const bool isFolder = entry.is_directory();
      const auto size = isFolder ? 0 : entry.file_size();
      const auto time = entry.last_write_time();
      total += name.size() + static_cast<std::size_t>(size) + static_cast<std::size_t>(time.time_since_epoch().count() & 1);
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_FillFileList(benchmark::State& state) {
  BenchApplication();
  Record record;
  TFileDialogForm form(nullptr, "", "", &record.dir, true);
  const std::string folder = BigFolder().string();
  bool first = true;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    form.FillFileList(folder);
    if (first) {
      state.counters["first_ms"] =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      first = false;
    }
    benchmark::DoNotOptimize(form.Entries().size());
  }
  state.counters["entries"] = static_cast<double>(form.Entries().size());
}

void BM_TypedCharacter(benchmark::State& state) {
  BenchApplication();
  Record record;
  TFileDialogForm form(nullptr, "", "", &record.dir, true);
  form.GoToFolder(BigFolder().string());
  int n = 0;
  for (auto _ : state) {
    form.FileNameCombo->setEditText(QString::number(n++ % 10));  // each a new text: a refresh
  }
}

}  // namespace

BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFileList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedCharacter)->Unit(benchmark::kMillisecond);
