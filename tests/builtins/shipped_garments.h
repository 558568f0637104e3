#pragma once
// The pre-designed garments the program ships, run from their sources with the
// automatic-answer hosts (the dialog's proposed measurements unless the hosts'
// script says otherwise). A test program that includes this defines
// VESTREL_RESOURCES_DIR as the resources folder of the source tree.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/file_helpers.h"
#include "tests/builtins/builtin_test_run.h"

namespace shippedgarments {

inline const std::filesystem::path kGarments = std::filesystem::path(VESTREL_RESOURCES_DIR) / "garments";

struct Garment {
  const char* file;                 // below the garments folder
  std::vector<std::string> pieces;  // the marker pieces it draws, in any order
};

inline const Garment kShipped[] = {
    {"Vestrel Basics/Skirt.mac", {"Skirt Front", "Skirt Back", "Waistband"}},
    {"Vestrel Basics/Bodice block.mac", {"Bodice Front", "Bodice Back"}},
    {"Vestrel Basics/Trousers.mac", {"Trouser Front", "Trouser Back", "Waistband"}},
};

// Names the garment in a test's messages.
inline void PrintTo(const Garment& garment, std::ostream* out) { *out << garment.file; }

// Runs the garment into the current drawing.
inline std::unique_ptr<builtintest::Run> RunGarment(const Garment& garment, builtintest::Hosts hosts = {}) {
  return builtintest::RunProgram(ReadTextFile((kGarments / garment.file).string()), hosts);
}

}  // namespace shippedgarments
