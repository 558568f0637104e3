#pragma once
// SystemImp: the system object over the window system. The core decides; this
// class shows: every virtual operation of SystemAbstract acts on the main window
// Form1 and its controls, on the screen renderer or on the settings store. It
// keeps no state the system uses: what it shows lives in the controls, what it
// decides in SystemAbstract's fields and in the settings store.
//
// Every operation that touches a control needs the main window; Translate and
// InvalidateDrawing check for it and may be called before it exists.
#include "core/system_abstract.h"

class SystemImp : public SystemAbstract {
 public:
  SystemImp() = default;

  // --- Prompt pane, translation, caption, cursors, repaint -------------------------
  // newLine: " " + text + " " becomes a new last line of both panes; otherwise the
  // top pane's last line with the text appended replaces the last line of both.
  void PrintText(const AnsiString& text, bool newLine) override;
  // The top pane's last line loses its last character in both panes; a line of
  // one character disappears.
  void EraseLastChar() override;
  void SetPromptPaneOnTop(bool onTop) override;
  bool IsPromptPaneOnTop() override;
  // The line of PromptList's English texts equal to the text (both trimmed and
  // upper-cased) gives its translation; otherwise the text comes back unchanged.
  AnsiString Translate(const AnsiString& text) override;
  // "Vestrel:[" + name + "]".
  void SetWindowTitle(const AnsiString& fileName) override;
  void SetBusyCursor() override;
  void SetNormalCursor() override;
  void Beep() override;
  void ShowCommandText(const AnsiString& text) override;
  void HighlightCommandText() override;
  bool PrinterPresent() override;
  void CloseMainWindow() override;
  void InvalidateDrawing() override;
  double ViewOriginX() override;
  void SetViewOriginX(double x) override;
  double ViewOriginY() override;
  void SetViewOriginY(double y) override;
  double ViewScale() override;
  void SetViewScale(double scale) override;
  // Starts the file on a macro thread and returns at once. One run at a time: a
  // second file is refused with a message, and the command that asked for it is
  // finished on the next tick as a failed run.
  void RunMacroFile(const AnsiString& path) override;
  // Enter on the command line releases a macro that waits for a click; the
  // macro takes the snapped cursor. Otherwise nothing.
  void EnterPressed() override;
  void DrawingFontsChanged() override {}
  void ReadPaneSettings() override {}
  void WritePaneSettings() override {}

  // --- Menus and command controls ---------------------------------------------------
  void ShowAllMenuItems() override;
  void HideCommand(const AnsiString& name) override;
  void HideEmptyMenus() override;
  void UpdateCommandControls() override;
  void RunPolyMenuItem(const AnsiString& caption) override;
  void RunHotKeyMenuItem(const AnsiString& caption) override;
  void SetMenuShortcut(const AnsiString& caption, const AnsiString& shortcut) override;
  bool WriteHotKeyFile(const AnsiString& path) override;
  void ReadHotKeyFile(const AnsiString& path) override;
  void PopupGeneralMenu() override;
  void PopupCommandMenu() override;
  void AddToFileHistory(const AnsiString& path) override;

  // --- Icon pane ------------------------------------------------------------------------
  void LayoutIconPage() override;
  void CreateUserButtons() override;
  void WriteUserButtons() override;
  void SaveWindowLayout() override;
  // The status-bar panels' stored visibility and width; the last step of the
  // main window's set-up.
  void RestoreStatusPanels();

  // --- Status bar, inspector panel, settings, digitizer, set-up ------------------------
  void SelectFontByName(const AnsiString& name) override;
  void RefreshToolbar(bool clear) override;
  void ShowObjectInfo(ObjectClass* object, PointClass* point) override;
  void SetCoordinateText(const AnsiString& text) override;
  void CheckGridMenu(bool on) override;
  void CheckMarkerAreaMenu(bool on) override;
  void CheckOffsetLinesMenu(bool on) override;
  void CheckPointNamesMenu(bool on) override;
  void CheckPlaidPointsMenu(bool on) override;
  void CheckPageGridMenu(bool on) override;
  void CheckShowVertexMenu(bool on) override;
  void CheckYardageGridMenu(bool on) override;
  void UpdateArrowMenuChecks() override;
  void ShowYardage() override;
  void ShowIdPanel(bool show) override;
  void ToggleIdPanel() override;
  void SetBackgroundWhite(bool white) override;
  AnsiString ReadTextSetting(const AnsiString& key, const AnsiString& defaultValue) override;
  void WriteTextSetting(const AnsiString& key, const AnsiString& text) override;
  void WriteNumberSetting(const AnsiString& key, double value) override;
  double ReadNumberSetting(const AnsiString& key, double defaultValue, bool toInches) override;
  void FlushSettings() override;
  // The main window's tablet component answers; without the window, no tablet and
  // the calibration is kept here.
  bool DigitizerPresent() override;
  bool DigitizerRelative() override;
  double DigitizerAbsX() override;
  double DigitizerAbsY() override;
  double DigitizerRotation() override;
  void SetDigitizerRotation(double degrees) override;
  double DigitizerOriginX() override;
  void SetDigitizerOriginX(double x) override;
  double DigitizerOriginY() override;
  void SetDigitizerOriginY(double y) override;
  // Without a tablet, nothing.
  void ToggleDigitizerMode() override;
  void LoadLanguageFile() override;
  void InitMainWindow() override;
  void SetUpMainWindow() override;
  void ReleaseMainWindow() override;

 private:
  // Tablet calibration, kept for when a tablet is opened.
  double digitizerRotation_ = 0.0;
  double digitizerOriginX_ = 0.0;
  double digitizerOriginY_ = 0.0;
};
