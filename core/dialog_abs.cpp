/*
 * Defines the one dialog service pointer and hands out the last save dialog's chosen description
 * once, clearing it whatever path is asked.
 */
#include "core/dialog_abs.h"

#include <utility>

DialogAbs* DialogService = nullptr;

bool TakeChosenDescription(const AnsiString& path, ChosenDescription& chosen) {
  if (DialogService == nullptr) return false;
  ChosenDescription taken = std::exchange(DialogService->SavedDescription, ChosenDescription{});
  if (taken.Path.empty() || taken.Path != path) return false;
  chosen = std::move(taken);
  return true;
}
