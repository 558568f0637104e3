// Grade: a copy of every selected object per new size, on that size's layer.
//
// Sizes are layers 0-23 and wrap around; how each copy's points move is
// PieceGrading's. Every pass starts from the source objects, and all copies are one
// undo step.
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "core/backup_type.h"
#include "core/dialog_abs.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "core/t_function.h"
#include "model/arrow_point.h"
#include "model/object.h"
#include "production/grading/expert_functions.h"
#include "production/grading/piece_grading.h"

namespace {

// At most this many sizes apart, and this many new sizes per run.
constexpr int kMaxSizeStep = kGradingSizes;

int WrapSize(long long size) {
  const long long wrapped = size % kGradingSizes;
  return static_cast<int>(wrapped < 0 ? wrapped + kGradingSizes : wrapped);
}

// The translated text with its "%i" replaced by the number (translations are
// outside text: they are never used as a format).
AnsiString WithNumber(const char* text, int number) {
  AnsiString translated = SystemObject ? SystemObject->Translate(text) : AnsiString(text);
  const std::size_t at = translated.find("%i");
  if (at != AnsiString::npos) translated.replace(at, 2, std::to_string(number));
  return translated;
}

}  // namespace

void TExpertFunctions::GradeSelOne(TFunction* /*sender*/, SelBackup& selOne, bool& error) {
  if (!selOne.Tool || !DialogService) return;
  double sizes = 1.0;
  double interval = 1.0;
  DialogService->DialogBegin("Grading info");
  DialogService->DialogAddDouble("Sizes", sizes);
  DialogService->DialogAddDouble("Size interval", interval);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  // Checked as entered: 24.2 is refused although it rounds to 24.
  if (!(std::fabs(interval) <= kMaxSizeStep)) {
    DialogService->Inform(WithNumber("Max size interval is +/-%i", kMaxSizeStep), "Vestrel");
    error = true;
    return;
  }
  const int step = static_cast<int>(std::round(interval));  // halves away from zero
  if (step == 0) {
    DialogService->ReportError("Size interval can not be zero");
    error = true;
    return;
  }
  const double wanted = std::trunc(sizes);
  int count = 1;
  if (wanted > kGradingSizes) {
    DialogService->Inform(WithNumber("No more than %i new sizes allowed", kGradingSizes), "Vestrel");
    count = kGradingSizes;
  } else if (wanted >= 1) {
    count = static_cast<int>(wanted);
  }

  // The sources stay as they are through every pass: each is measured once, and
  // its copies are moved together after the last pass (PieceGrading::Move).
  struct Piece {
    explicit Piece(const ObjectClass& source) : grading(source) {}
    PieceGrading grading;
    std::vector<PieceGrading::Copy> copies;  // in pass order
  };
  std::unordered_map<const ObjectClass*, Piece> pieces;
  for (int k = 1; k <= count; ++k) {
    // The copies join the drawing before their sources, grouped like them.
    BackupType pass(selOne.Tool, true);
    for (const TwoObjectPointers& pair : pass.Pairs()) {
      const ObjectClass* source = pair.Object;
      ObjectClass* copy = pair.ObjectCopy;
      if (!source || !copy) continue;
      const long long shift = static_cast<long long>(k) * step;
      copy->layer = WrapSize(source->layer + shift);
      Piece& piece = pieces.try_emplace(source, *source).first->second;
      if (piece.grading.HasArrows())
        piece.copies.push_back({copy, static_cast<int>(std::llabs(shift))});
    }
  }
  // The copy of pass k moves by the steps at the first k * |step| sizes of the list.
  std::vector<int> sizeList(static_cast<std::size_t>(count) * static_cast<std::size_t>(std::abs(step)));
  for (const auto& [source, piece] : pieces) {
    if (piece.copies.empty()) continue;
    for (std::size_t j = 0; j < sizeList.size(); ++j) {
      const auto offset = static_cast<long long>(j);
      sizeList[j] = WrapSize(step > 0 ? source->layer + offset : source->layer - 1 - offset);
    }
    piece.grading.Move(piece.copies, sizeList, step < 0);
  }
}
