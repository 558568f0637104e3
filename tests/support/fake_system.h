#pragma once
// A system object for tests of the core, the commands and the macro host. It keeps
// the prompt pane as lines, counts repaints and beeps, records every call that
// stands for the window system (menus, cursors, panels, icon pages) by name, reads
// and writes the real settings store, translates from a table, and holds the view
// and tablet values a test sets.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/system_abstract.h"
#include "model/graphics_view.h"

namespace testsupport {

class FakeSystem : public SystemAbstract {
 public:
  // The prompt pane, one entry per line.
  std::vector<std::string> pane;
  // Window-system calls in order, e.g. "SetBusyCursor", "CheckGridMenu 1",
  // "SetWindowTitle a.ves".
  std::vector<std::string> calls;
  int repaints = 0;
  int beeps = 0;
  // The language file: Translate answers the entry of a text, else the text.
  std::map<AnsiString, AnsiString> translations;
  // Macro files started, and hot-key files written and read.
  std::vector<AnsiString> macrosRun;
  std::vector<AnsiString> fileHistory;

  double viewOriginX = 0.0;
  double viewOriginY = 0.0;
  double viewScale = 14.3;
  // When set, the view operations read and write the screen renderer's current view
  // (as the program's system object does) instead of the three fields above.
  bool viewFollowsScreen = false;
  // When set, RunMacroFile runs the file at once through it (false and the error
  // text when the run stopped with an error); the error is shown as the macro's
  // message, and when the command that started the run waits for its end, the
  // end is served through FinishMacroRun, as the program's macro-finished service
  // serves it.
  std::function<bool(const AnsiString& path, AnsiString& error)> macroRunner;
  bool promptPaneOnTop = false;
  bool printerPresent = true;
  bool digitizerPresent = false;
  bool digitizerRelative = false;
  double digitizerAbsX = 0.0, digitizerAbsY = 0.0;
  double digitizerRotation = 0.0, digitizerOriginX = 0.0, digitizerOriginY = 0.0;

  // The last line of the pane, "" when it is empty.
  std::string LastLine() const { return pane.empty() ? std::string() : pane.back(); }
  // True when a call of that exact text was recorded.
  bool Called(const std::string& call) const;
  void ClearRecords();

  void RunMacroFile(const AnsiString& path) override;
  // The core's RunCommand, then the end of a macro run the command started.
  void RunCommand(const AnsiString& name, bool fromMacro) override;
  void LayoutIconPage() override { Record("LayoutIconPage"); }
  void SetNormalCursor() override { Record("SetNormalCursor"); }
  void CloseMainWindow() override { Record("CloseMainWindow"); }
  void HideEmptyMenus() override { Record("HideEmptyMenus"); }
  void AddToFileHistory(const AnsiString& path) override;
  void ShowAllMenuItems() override { Record("ShowAllMenuItems"); }
  void SetWindowTitle(const AnsiString& fileName) override {
    Record("SetWindowTitle " + fileName);
  }
  void SelectFontByName(const AnsiString& name) override { Record("SelectFontByName " + name); }
  void RefreshToolbar(bool clear) override { Record("RefreshToolbar", clear); }
  void SetBusyCursor() override { Record("SetBusyCursor"); }
  void ShowObjectInfo(ObjectClass* object, PointClass* point) override;
  void SetCoordinateText(const AnsiString& text) override { Record("SetCoordinateText " + text); }
  void CheckGridMenu(bool on) override { Record("CheckGridMenu", on); }
  void CheckMarkerAreaMenu(bool on) override { Record("CheckMarkerAreaMenu", on); }
  void CheckOffsetLinesMenu(bool on) override { Record("CheckOffsetLinesMenu", on); }
  void CheckPointNamesMenu(bool on) override { Record("CheckPointNamesMenu", on); }
  void CheckPlaidPointsMenu(bool on) override { Record("CheckPlaidPointsMenu", on); }
  void CheckPageGridMenu(bool on) override { Record("CheckPageGridMenu", on); }
  void ShowYardage() override { Record("ShowYardage"); }
  void SetPromptPaneOnTop(bool onTop) override { promptPaneOnTop = onTop; }
  bool IsPromptPaneOnTop() override { return promptPaneOnTop; }
  void ShowIdPanel(bool show) override { Record("ShowIdPanel", show); }
  void ToggleIdPanel() override { Record("ToggleIdPanel"); }
  void CheckShowVertexMenu(bool on) override { Record("CheckShowVertexMenu", on); }
  void SetBackgroundWhite(bool white) override { Record("SetBackgroundWhite", white); }
  void CheckYardageGridMenu(bool on) override { Record("CheckYardageGridMenu", on); }
  void RunPolyMenuItem(const AnsiString& caption) override {
    Record("RunPolyMenuItem " + caption);
  }
  void RunHotKeyMenuItem(const AnsiString& caption) override {
    Record("RunHotKeyMenuItem " + caption);
  }
  bool WriteHotKeyFile(const AnsiString& path) override {
    Record("WriteHotKeyFile " + path);
    return true;
  }
  void ReadHotKeyFile(const AnsiString& path) override { Record("ReadHotKeyFile " + path); }
  void SetMenuShortcut(const AnsiString& caption, const AnsiString& shortcut) override {
    Record("SetMenuShortcut " + caption + " " + shortcut);
  }
  void PopupGeneralMenu() override { Record("PopupGeneralMenu"); }
  void PopupCommandMenu() override { Record("PopupCommandMenu"); }
  void UpdateCommandControls() override { Record("UpdateCommandControls"); }
  bool DigitizerPresent() override { return digitizerPresent; }
  bool DigitizerRelative() override { return digitizerRelative; }
  double DigitizerAbsX() override { return digitizerAbsX; }
  double DigitizerAbsY() override { return digitizerAbsY; }
  double DigitizerRotation() override { return digitizerRotation; }
  void SetDigitizerRotation(double degrees) override { digitizerRotation = degrees; }
  double DigitizerOriginX() override { return digitizerOriginX; }
  void SetDigitizerOriginX(double x) override { digitizerOriginX = x; }
  double DigitizerOriginY() override { return digitizerOriginY; }
  void SetDigitizerOriginY(double y) override { digitizerOriginY = y; }
  void ToggleDigitizerMode() override { digitizerRelative = !digitizerRelative; }
  void LoadLanguageFile() override { Record("LoadLanguageFile"); }
  void DrawingFontsChanged() override { Record("DrawingFontsChanged"); }
  void CreateUserButtons() override { Record("CreateUserButtons"); }
  void WriteUserButtons() override { Record("WriteUserButtons"); }
  // Saves the real settings store.
  void FlushSettings() override;
  void InitMainWindow() override { Record("InitMainWindow"); }
  void SetUpMainWindow() override { Record("SetUpMainWindow"); }
  void ReleaseMainWindow() override { Record("ReleaseMainWindow"); }
  void SaveWindowLayout() override { Record("SaveWindowLayout"); }
  // The settings store (ProgramSettings), which must exist.
  AnsiString ReadTextSetting(const AnsiString& key, const AnsiString& defaultValue) override;
  void WriteTextSetting(const AnsiString& key, const AnsiString& text) override;
  void WriteNumberSetting(const AnsiString& key, double value) override;
  double ReadNumberSetting(const AnsiString& key, double defaultValue, bool toInches) override;
  void ReadPaneSettings() override { Record("ReadPaneSettings"); }
  void WritePaneSettings() override { Record("WritePaneSettings"); }
  void Beep() override { ++beeps; }
  AnsiString Translate(const AnsiString& text) override;
  // New line: a new pane line; otherwise the text is appended to the last line
  // (a first line when the pane is empty).
  void PrintText(const AnsiString& text, bool newLine) override;
  void EraseLastChar() override;
  void HideCommand(const AnsiString& name) override { Record("HideCommand " + name); }
  void UpdateArrowMenuChecks() override { Record("UpdateArrowMenuChecks"); }
  void ShowCommandText(const AnsiString& text) override { Record("ShowCommandText " + text); }
  void HighlightCommandText() override { Record("HighlightCommandText"); }
  bool PrinterPresent() override { return printerPresent; }
  double ViewOriginX() override;
  void SetViewOriginX(double x) override;
  double ViewOriginY() override;
  void SetViewOriginY(double y) override;
  double ViewScale() override;
  void SetViewScale(double scale) override;
  void InvalidateDrawing() override { ++repaints; }

 private:
  // The screen renderer's view while viewFollowsScreen is set and there is one.
  GraphicsTabData* ScreenView() const;
  void ServeMacroEnd();
  bool macroEndPending_ = false;
  bool macroFailed_ = false;
  void Record(const std::string& call) { calls.push_back(call); }
  void Record(const std::string& call, bool on) { calls.push_back(call + (on ? " 1" : " 0")); }
};

}  // namespace testsupport
