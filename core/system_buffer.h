#pragma once
// SystemBuffer: a snapshot of every option of the main settings group, taken by the
// configuration dialog when it opens so that Cancel can put the options back (and
// so that editing the stored defaults leaves the running program as it was).
//
// A plain value record; the system object fills it (FillConfigureData) and puts it
// back (ApplyConfigureData). Lengths are in inches whatever the display units, so a
// snapshot converts nothing either way. Fields commented "0 or 1" hold a flag as a
// number.
#include "platform/ansi_string.h"

struct SystemBuffer {
  double DxfScale = 1.0;
  int DxfMode = 0;
  bool ShowDxfOnLoad = true;
  AnsiString DxfOpenScript;
  AnsiString DxfSaveScript;
  double SnapDistance = 1.0;
  bool QuickMenu = true;
  int XarcPieces = 36;
  AnsiString DefaultDesigner;
  AnsiString DefaultCollection;
  bool ShowStartForm = true;
  int StartFormOption = 4;
  double OffsetLines = 1.0;  // 0 or 1
  AnsiString DimFontName;
  AnsiString DefaultFontName;
  double DotWidth = 0.1;
  double DefaultLayer = 0.0;
  double MarkerHeight = 36.0;
  double MarkerStepX = 1.0;
  double MarkerStepY = 1.0;
  double MarkerBaseX = 0.0;
  double MarkerBaseY = 0.0;
  bool ShowAdvanceConfiguration = false;
  bool ShowIconPane = true;
  bool ShowPromptPane = true;
  bool ShowStatusPane = true;
  int Units = -1;
  bool GridOn = false;
  bool ShowAddArrowForm = true;
  bool BackGroundColor = true;  // white
  double BoltWidth = 36.0;
  int SnapType = 1;  // id 1-9 of the active snap mode
  AnsiString MarkerStyleName;
  AnsiString MarkerFabric;
  AnsiString MarkerNote0;
  AnsiString MarkerNote1;
  AnsiString MarkerNote2;
  double GridShown = 0.0;  // 0 or 1: the grid flag once more
  double CurrentLineWidth = 1.0;
  double GridScale = 1.0;
  double NotchScale = 1.0;
  double DisplayMarker = 0.0;  // 0 or 1
  bool DisplayMarkerArea = false;
  AnsiString BackgroundBitmapName;
  double DisplayIdObjectPanel = 0.0;  // 0 or 1
  double MaxFileHistory = 9.0;
  double MaxUndoHistory = 9.0;
  double DimSize = 0.5;
  double DimArrowSize = 0.7;
  double DimAway = 0.5;
  double PatternStyle = 0.0;  // fill-pattern index 0-8
  double LineStyle = 0.0;
  double Color = -1.0;  // packed colour
  double ShowFileGlobalTab = 0.0;  // 0 or 1
  double ShowFilePath = 0.0;       // 0 or 1
  double UseWindowsBrowser = 0.0;  // 0 or 1

  friend bool operator==(const SystemBuffer&, const SystemBuffer&) = default;
};
