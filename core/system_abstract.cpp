#include "core/system_abstract.h"

#include "core/command_log_vr.h"
#include "foundation/file_helpers.h"
#include "model/drawing.h"
#include "model/font_type.h"

SystemAbstract* SystemObject = nullptr;

SystemAbstract::SystemAbstract() {
  Recorder = std::make_unique<CommandLogVr>();
  DimFontName = BuiltInFontName;
  DefaultFontName = BuiltInFontName;
  LastCommand.clear();
  InsertRepeated = false;
  SetFileName(DefaultFileName);
  Snap = std::make_unique<SnapTypeOff>();
  // Marker mode off, set without touching the screen or the icon pages.
  MarkerMode = false;
}

SystemAbstract::~SystemAbstract() {
  Snap.reset();
  SymbolLibrary.reset();
  // The recorder writes its log when it records.
  Recorder.reset();
}
