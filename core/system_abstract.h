#pragma once
// SystemAbstract: the core's system object. It holds the state of the running
// program outside the drawing (registered and running commands, the snap mode, the
// command line, the last point, the file name, display switches and the settings
// mirrored from the settings store) and is the one interface through which the
// platform-free core reaches the window system.
//
// Two halves:
// - ordinary operations the core implements itself, grouped below by concern, each
//   group in its own source file (prompt texts, step machine, input, registry,
//   start-up, save roads, settings, file kinds, units and view, display switches,
//   snap commands);
// - virtual operations, most of them pure, that the user interface implements. The
//   core implements three of them (RunCommand, SaveVesFile, SaveCurrentFile) and the
//   destructor; EnterPressed, ViewChanged and TranslateWithCommand have default
//   bodies.
//
// Exactly one instance exists: made by the entry function before anything else,
// deleted after the message loop, reached through SystemObject. Only the
// user-interface thread uses it; the macro thread goes through the hand-off record.
//
// The current drawing is not a field: CurrentDrawing() is the undo store's current
// state (or its override drawing).
//
// Ownership: the object owns the snap mode, the recorder, the symbol-library drawing
// and the icon pages with their icons; it does not own the commands (the palettes
// do) nor the selection tools (the running command does).
#include <array>
#include <cstdarg>
#include <memory>
#include <vector>

#include "core/abstract_icon.h"
#include "core/command_enums.h"
#include "core/command_log.h"
#include "core/digit_button.h"
#include "core/file_kinds.h"
#include "core/save_writers.h"
#include "core/snap_type.h"
#include "core/t_function.h"
#include "model/current_drawing.h"
#include "model/lists.h"
#include "model/point.h"
#include "platform/ansi_string.h"

class DrawingData;
class ObjectClass;
class SelectType;
struct SystemBuffer;

#if defined(__GNUC__) || defined(__clang__)
#define VESTREL_PRINTF_MEMBER(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VESTREL_PRINTF_MEMBER(fmt, args)
#endif

// Input kinds of HandleInput (kind 1 is never fed).
enum InputKind : int {
  ikPointer = 0,        // snapped cursor: a click, or a replayed mouse input
  ikTypedPoint = 2,
  ikTypedRelative = 3,  // relative to LastPoint
  ikSingleValue = 4,    // the value in x
};

// Display units (Units); -1 until the user has chosen.
enum DisplayUnits : int {
  duInchesNoFractions = 0,
  duInches = 1,
  duFeetInches = 2,
  duMeters = 3,
  duCentimeters = 4,
};
inline constexpr double kInchesToDisplayMetric = 2.54;
inline constexpr double kDisplayMetricToInches = 0.39370078740157477;

// Formatted prompt texts are built in a buffer of this many characters; a longer
// result is cut there.
inline constexpr int kPromptBufferSize = 1000;
// PrintCommandFormatted shows at most this many characters.
inline constexpr int kCommandFormattedWidth = 78;

class SystemAbstract {
 public:
  SystemAbstract();
  virtual ~SystemAbstract();
  SystemAbstract(const SystemAbstract&) = delete;
  SystemAbstract& operator=(const SystemAbstract&) = delete;

  // The drawing being edited: the undo store's current state.
  static DrawingData* CurrentDrawing() { return ::CurrentDrawing(); }

  // ======== Commands and input =========================================================
  // Registered commands, not owned; a new entry goes to the front.
  TIDoubleListImp<TFunction> CommandList{false};
  // Running commands, not owned; the last entry is the current command.
  std::vector<TFunction*> CommandStack;
  AnsiString LastCommand;       // the name a click with no running command repeats
  bool InsertRepeated = false;  // the last two repeatable commands were both "INSERT"
  AnsiString TypedText;         // typed on the command line since the last Enter
  AnsiString CommandText;       // shown in the command-line box
  PointClass LastPoint;         // last clicked or typed point
  std::unique_ptr<SnapType> Snap;             // the active snap mode
  SelectType* ActiveSelectionTool = nullptr;  // takes pointer and key input while set
  bool MacroRunning = false;  // pointer moves, clicks and Esc are ignored
  // The last macro run stopped with an error. Whoever serves the end of a run sets it
  // (user-interface thread) before the command that started the run is finished; the
  // commands that start a run clear it first.
  bool MacroRunFailed = false;
  std::unique_ptr<CommandLog> Recorder;
  std::vector<AnsiString> PlovisCommands;  // upper-cased; empty: no restriction

  // ======== Files and mode flags =======================================================
  AnsiString FileName;          // set through SetFileName
  // FileName is not a file of the drawing's own, chosen by the user: an imported
  // drawing's pattern name proposed beside the imported file, or the backup the
  // drawing was recovered from. A save asks for the name first (proposing
  // ProposedSaveName), so that no file of that name, and no backup, is replaced
  // unasked. SetFileName clears it.
  bool FileNameProposed = false;
  // The file an imported drawing was read from, while FileName is only the pattern
  // name proposed beside it (FileNameProposed); not looked at otherwise.
  AnsiString ImportedFrom;
  AnsiString FileToOpen;        // taken by the Open command without asking
  AnsiString PendingMacroFile;  // taken (and cleared) by the next Macro command
  SaveWriters FileWriters;      // installed at start-up by the subsystems that own them
  // Notes files (".txt") that the user kept when a save would have replaced them
  // with notes of its own (WritesNotesFile): later saves ask again before they do.
  std::vector<AnsiString> KeptNotesFiles;
  // Picture files (".jpg") kept in the same way (WritesPictureFile).
  std::vector<AnsiString> KeptPictureFiles;
  bool AskSaveAtClose = true;   // cleared by "-DontSaveOnExit="
  bool Replaying = false;       // a run file is replayed; no save question
  // Set by "-Test", "-Plovis", "-RunFile=" and "-TraceCommand=": lengths are not
  // converted to metric.
  bool TestMode = false;
  bool Started = false;          // start-up is finished
  // The window was closed (or the process told to end) before start-up finished:
  // start-up stops where it is and nothing more is stored.
  bool StartAborted = false;
  bool MainWindowReady = false;  // the window layout and user buttons may be saved
  AnsiString SaveDrawingPath;    // "-SaveDrawing=": the drawing goes there as YAML at close
  // The command that start-up runs for the file named on the command line is under
  // way: set before it starts; when it ends, the drawing it left is noted
  // (DrawingAsReadLeftIt).
  bool CommandLineRunGoes = false;
  AnsiString WorkingFolder;      // the process's current folder at start-up
  std::unique_ptr<DrawingData> SymbolLibrary;  // the loaded library drawing, or null
  AnsiString InsertSymbolName;   // what the Insert command places
  AnsiString LibraryToSelect;    // a library path handed to SelectLibrary in advance
  bool LibraryLoading = false;   // a library file is being read
  int Units = -1;                // DisplayUnits; -1 until chosen
  int ArrowDisplay = 1;          // bit 0 arrows, bit 1 names, bit 2 values
  int ArrowValueMode = 1;        // 0 polar, 1 x-y, 2 scaled, 3 relative; not saved
  int ArrowValueUnit = 0;        // 0 decimal, 1-5 fractions 1/2-1/32, 6 mm, 7 cm; not saved
  bool MarkerMode = false;
  AnsiString DimFontName;        // font of dimension text
  AnsiString DefaultFontName;    // font of new text

  // ======== Settings mirrored from the store (keys of the same names) ===============
  double SnapDistance = 1.0;  // inches
  double SnapOffset1 = 1.0;   // inches
  double SnapOffset2 = 0.0;   // inches
  double DxfScale = 1.0;      // DXF units per inch
  int DxfMode = 0;            // 0 inches, 1 cm, 2 mm, 3 other
  bool ShowDxfOnLoad = true;
  AnsiString DxfOpenScript;
  AnsiString DxfSaveScript;
  bool QuickMenu = true;
  bool ShowAddArrowForm = true;
  bool ShowAdvanceConfiguration = false;
  bool ShowIconPane = true;
  bool ShowPromptPane = true;
  bool ShowStatusPane = true;
  int StartFormOption = 4;
  bool ShowStartForm = true;
  bool TipOfTheDay = true;
  int FileDisplayIconType = -1;
  AnsiString DefaultDesigner;
  AnsiString DefaultCollection;
  bool DisplayIdObjectPanel = false;
  int MaxFileHistory = 9;
  bool ShowFileGlobalTab = false;
  bool ShowFilePath = false;
  bool UseWindowsBrowser = false;
  bool ShowVertices = false;
  double TextSize = 1.0;   // inches, offered for new text
  double TextAngle = 0.0;  // radians, offered for new text
  AnsiString DefaultLibrary;
  bool PrintLables = true;
  bool PrintFileName = true;
  bool PrintAligmentMarks = true;
  int PrintRowsFirst = 0;
  // The tool-button layout is the user's; cleared by the configuration's "Defaults".
  bool CustomButtonLayout = false;

  // ======== User-interface records ======================================================
  std::array<std::unique_ptr<IconListType>, kIconPageCount> IconPages;
  int CurrentIconPage = 7;
  bool IconListsCreated = false;
  std::array<DigitButtonStruct, kDigitButtonCount> DigitButtons;
  // File kinds and file-dialog records, filled at start-up.
  VesExtType DesignerKind, CollectionKind, PatternKind, BackupKind, HotkeyKind, MacroKind,
      MasterMeasureKind, MeasureKind, GradeKind, LibraryKind, MacroInfoKind, DxfKind,
      HpglKind, PictureKind;
  VesDirType OpenFileDialog, PatternDialog, GarmentDialog, HotkeyDialog, MasterMeasureDialog,
      MeasurePictureDialog, MeasureDialog, GradeDialog, LibraryDialog, MacroDialog,
      MacroInfoDialog, DxfDialog, HpglDialog, PictureDialog;
  bool TabletCursorShown = false;  // the tablet cross is drawn at the last position
  double TabletX = 0.0;
  double TabletY = 0.0;

  // ======== Other names for the same fields ============================================
  // The window side, the palettes and the macro host know some fields by these names.
  // (Of the virtual operations, the window side knows DrawingFontsChanged as
  // FontsChanged and ReadPaneSettings / WritePaneSettings as LoadWindowSettings /
  // SaveWindowSettings; it overrides them under the names declared here.)
  bool& AskSaveOnClose = AskSaveAtClose;
  AnsiString& TypedLine = TypedText;
  AnsiString& LastCommandName = LastCommand;
  SelectType*& ActiveSelection = ActiveSelectionTool;
  bool& IconPagesBuilt = IconListsCreated;
  AnsiString& MacroFileName = PendingMacroFile;
  AnsiString& OpenFileName = FileToOpen;
  std::unique_ptr<DrawingData>& LibraryDrawing = SymbolLibrary;
  int& ArrowDisplayFlags = ArrowDisplay;
  VesDirType& GradingTableFiles = GradeDialog;
  VesDirType& MeasureTableKind = MeasureDialog;

  // ======== Virtual operations (the user interface implements the pure ones) =========
  // Finds, tests, pushes and starts a command (implemented by the core).
  virtual void RunCommand(const AnsiString& name, bool fromMacro);
  // Starts a macro file on a macro thread.
  virtual void RunMacroFile(const AnsiString& path) = 0;
  // Lays out CurrentIconPage: hidden or disabled icons invisible, the others sorted
  // by SortOrder in rows.
  virtual void LayoutIconPage() = 0;
  virtual void SetNormalCursor() = 0;
  virtual void CloseMainWindow() = 0;
  // After registration: hide submenus without visible items and useless separators.
  virtual void HideEmptyMenus() = 0;
  // Called before each Enter on the command line is handled.
  virtual void EnterPressed() {}
  virtual void AddToFileHistory(const AnsiString& path) = 0;
  virtual void ShowAllMenuItems() = 0;
  virtual void SetWindowTitle(const AnsiString& fileName) = 0;
  virtual void SelectFontByName(const AnsiString& name) = 0;
  // Refreshes the status-bar boxes; clear first empties the fill, line and layer boxes.
  virtual void RefreshToolbar(bool clear) = 0;
  virtual void SetBusyCursor() = 0;
  // Fills the object-information panel; (null, null) empties it.
  virtual void ShowObjectInfo(ObjectClass* object, PointClass* point) = 0;
  virtual void SetCoordinateText(const AnsiString& text) = 0;
  virtual void CheckGridMenu(bool on) = 0;
  virtual void CheckMarkerAreaMenu(bool on) = 0;
  virtual void CheckOffsetLinesMenu(bool on) = 0;
  virtual void CheckPointNamesMenu(bool on) = 0;
  virtual void CheckPlaidPointsMenu(bool on) = 0;
  virtual void CheckPageGridMenu(bool on) = 0;
  virtual void ShowYardage() = 0;
  virtual void SetPromptPaneOnTop(bool onTop) = 0;
  virtual bool IsPromptPaneOnTop() = 0;
  virtual void ShowIdPanel(bool show) = 0;
  virtual void ToggleIdPanel() = 0;
  virtual void CheckShowVertexMenu(bool on) = 0;
  virtual void SetBackgroundWhite(bool white) = 0;
  virtual void CheckYardageGridMenu(bool on) = 0;
  virtual void RunPolyMenuItem(const AnsiString& caption) = 0;
  virtual void RunHotKeyMenuItem(const AnsiString& caption) = 0;
  // The menus' short-cuts as a hot-key file. False, with errno telling why, when the
  // file could not be written; it is then as it was.
  virtual bool WriteHotKeyFile(const AnsiString& path) = 0;
  // Reading a missing file does nothing.
  virtual void ReadHotKeyFile(const AnsiString& path) = 0;
  virtual void SetMenuShortcut(const AnsiString& caption, const AnsiString& shortcut) = 0;
  virtual void PopupGeneralMenu() = 0;
  virtual void PopupCommandMenu() = 0;
  // Enables the menu items and tool buttons whose command can run now.
  virtual void UpdateCommandControls() = 0;
  // Writes the pattern file (implemented by the core).
  virtual void SaveVesFile(const AnsiString& path);
  // The Save road (implemented by the core).
  virtual bool SaveCurrentFile();
  virtual bool DigitizerPresent() = 0;
  virtual bool DigitizerRelative() = 0;
  virtual double DigitizerAbsX() = 0;
  virtual double DigitizerAbsY() = 0;
  virtual double DigitizerRotation() = 0;  // degrees
  virtual void SetDigitizerRotation(double degrees) = 0;
  virtual double DigitizerOriginX() = 0;
  virtual void SetDigitizerOriginX(double x) = 0;
  virtual double DigitizerOriginY() = 0;
  virtual void SetDigitizerOriginY(double y) = 0;
  virtual void ToggleDigitizerMode() = 0;
  // Reads the translation file when it exists.
  virtual void LoadLanguageFile() = 0;
  // Told after the drawing's two fonts were set; the core relies on no effect.
  virtual void DrawingFontsChanged() = 0;
  virtual void CreateUserButtons() = 0;
  virtual void WriteUserButtons() = 0;
  // Writes the settings store to its file.
  virtual void FlushSettings() = 0;
  virtual void InitMainWindow() = 0;
  // Creates the screen renderer and asks the units when Units is -1.
  virtual void SetUpMainWindow() = 0;
  virtual void ReleaseMainWindow() = 0;
  virtual void SaveWindowLayout() = 0;
  // The stored text, else the default.
  virtual AnsiString ReadTextSetting(const AnsiString& key, const AnsiString& defaultValue) = 0;
  virtual void WriteTextSetting(const AnsiString& key, const AnsiString& text) = 0;
  virtual void WriteNumberSetting(const AnsiString& key, double value) = 0;
  // The stored number, else the default; with toInches and a metric display the
  // value (stored or default) is multiplied by 0.39370078740157477.
  virtual double ReadNumberSetting(const AnsiString& key, double defaultValue,
                                   bool toInches) = 0;
  // Called first by the second settings group's load and save.
  virtual void ReadPaneSettings() = 0;
  virtual void WritePaneSettings() = 0;
  virtual void Beep() = 0;
  // The translation of the text, or the text itself.
  virtual AnsiString Translate(const AnsiString& text) = 0;
  // A text with a command's context; nothing calls it. Here: the text.
  virtual AnsiString TranslateWithCommand(TFunction* /*command*/, const AnsiString& text) {
    return text;
  }
  // newLine adds a line to the prompt pane; otherwise the text is appended to its
  // last line. The text is shown as it is (callers translate).
  virtual void PrintText(const AnsiString& text, bool newLine) = 0;
  // Removes the last character of the prompt pane's last line.
  virtual void EraseLastChar() = 0;
  // Hides the menu item of a command that was not registered, clearing its short-cut.
  virtual void HideCommand(const AnsiString& name) = 0;
  virtual void UpdateArrowMenuChecks() = 0;
  virtual void ShowCommandText(const AnsiString& text) = 0;
  // The command-line box text green and bold.
  virtual void HighlightCommandText() = 0;
  virtual bool PrinterPresent() = 0;
  // The screen view: world x at the left edge, world y at the bottom edge, pixels
  // per inch. The setters do not repaint.
  virtual double ViewOriginX() = 0;
  virtual void SetViewOriginX(double x) = 0;
  virtual double ViewOriginY() = 0;
  virtual void SetViewOriginY(double y) = 0;
  virtual double ViewScale() = 0;
  virtual void SetViewScale(double scale) = 0;
  virtual void InvalidateDrawing() = 0;
  // Told before each zoom repaint.
  virtual void ViewChanged() {}

  // ======== Prompt pane texts ============================================================
  // T = Translate(text); when T is not empty, a new line T.
  void PrintLine(const AnsiString& text);
  void PrintIfNotEmpty(const AnsiString& text);
  // own "*": nothing; own not empty: PrintLine(own); else PrintLine(builtIn).
  void PrintPrompt(const AnsiString& builtIn, const AnsiString& own);
  // The values formatted with the translated format; a non-empty result goes to
  // PrintLine (translated once more).
  void PrintFormatted(const char* format, ...) VESTREL_PRINTF_MEMBER(2, 3);
  // The same, appended to the pane's last line and not translated again.
  void PrintStatus(const char* format, ...) VESTREL_PRINTF_MEMBER(2, 3);
  // The command's paired text for the text, translated, as a new line.
  void PrintCommandText(TFunction* command, const AnsiString& text);
  // The values formatted with the translated paired text of the format, cut to 78
  // characters, then PrintLine.
  void PrintCommandFormatted(TFunction* command, const char* format, ...)
      VESTREL_PRINTF_MEMBER(3, 4);
  void PrintFormattedV(const char* format, va_list args);
  void PrintStatusV(const char* format, va_list args);
  void PrintCommandFormattedV(TFunction* command, const char* format, va_list args);
  // x with "%3.2lf".
  static AnsiString FormatNumber(double x);

  // ======== Step machine =================================================================
  // Drives the current command with one input (InputKind; a value in x for kind 4).
  bool HandleInput(int kind, double x, double y);
  // The top of the command stack, or null.
  TFunction* CurrentCommand() const {
    return CommandStack.empty() ? nullptr : CommandStack.back();
  }
  void PushCommand(TFunction* command);
  void PopCommand();
  // Moving state to input state (or the active tool's moving to input).
  void SwitchToInput();
  void CreateSelectionTools(TFunction* command);
  // A new tool of kind 1-11 with the filter; null for any other kind.
  SelectType* CreateSelectionTool(FuncSelEnum kind, FuncOptions filter);
  void CleanUpDone();
  void CleanUpCancel();
  // What a cancel does to the current command before it leaves the stack: its own
  // clean-up, its work put back (CleanUpCancel), its log entry dropped.
  void PutBackCancelled(TFunction* command);
  // Deletes the objects of the current drawing that were not there when the
  // (nested) command started, and forgets that list.
  void DropObjectsAddedBy(TFunction* command);
  void DropSelection(int n);
  // Whether a command waits under the one that runs a macro (a file merged while
  // POLY waits for its next point), asked while the macro runs. The macro may then
  // neither replace the drawing nor move through the history, a command it runs
  // leaves the waiting command's undo step open, and its selections and deletions
  // pass by what WorkUnderMacro lists.
  bool CommandWaitsUnderMacro() const { return CommandStack.size() >= 2; }
  // What the commands on the stack hold of the drawing (see the step machine's
  // unit comment), sorted by address, for a macro that runs above them; null
  // unless CommandWaitsUnderMacro. The macro's selections and deletions leave
  // these objects alone.
  std::shared_ptr<const std::vector<const ObjectClass*>> WorkUnderMacro() const;
  // The next queued macro input for an input step in the given state; only a
  // command a macro started takes one.
  bool TakeQueuedInput(int& kind, double& x, double& y, int state);
  // The end of a macro run, served on the user-interface thread: the input the run
  // queued and no command of its took is dropped, MacroRunFailed is set, and the
  // current command (the one that started the run, unless the user ended it) is
  // finished as at Done.
  void FinishMacroRun(bool failed);
  // The next queued macro selection for a selection step.
  bool TakeQueuedSelection(SelectType*& selection);

  // ======== Pointer, key and typed input ================================================
  void OnMouseMove(double x, double y);
  void RefreshCursor();
  void OnMouseClick();
  // Esc, and the right mouse button.
  void OnEscape();
  void OnKeyPress(char key);
  void EditCommandLine(char key);
  // Stores the text in CommandText and shows it.
  void SetCommandText(const AnsiString& text);
  int FeedInput(int mode);
  int ParseTypedInput(double& x, double& y, const AnsiString& text);
  void SendAccelerator(char key);
  void CancelSelecting();
  void FinishSelecting();
  void OnDigitizerMove(double x, double y);
  void ShowCursorPosition();
  AnsiString FormatCursorPosition(double x, double y);

  // ======== Command registry and icon pages =============================================
  bool CommandExists(const AnsiString& name);
  TFunction* FindCommand(const AnsiString& name);
  // True when the command cannot run now (its Option set is not met).
  bool IsCommandBlocked(TFunction* command);
  void SetLastCommand(const AnsiString& name);
  void ClearCommandList();
  void RegisterCommands();
  void SetUpCommands();
  bool IsPlovisCommand(const AnsiString& name);
  void LoadPlovisCommands();
  void CreateIconLists();
  // Icon page n (0-8), or null.
  IconListType* GetIconList(int n);
  // Hides the icons of the current page, shows page n (7 becomes 8 in marker mode).
  void SetIconPage(int n);
  void FreeIconLists();
  void SaveUserButtons();

  // ======== Changes to the drawing =======================================================
  // What a file drew is not the user's work while nobody changed it since (the
  // recovered copy leaves it out): the file named on the command line, run to its
  // end, makes it again; a read that a termination signal cut short made nothing
  // anyone asked for.
  //
  // A command or setting changed the drawing: it is modified, and one change more
  // was made since a read left it.
  void MarkDrawingChanged();
  // The command line's run ended (or never began): unless it stopped part-way
  // (MacroRunFailed) or asked the user something (ReadAskedUser), the drawing as it
  // left it is what that file makes again, not work of the user's.
  void CommandLineRunEnded();
  // A file starts to draw into the drawing: the pattern the Open command runs, the
  // file of the Macro or DebugMacro command (the start form's and the command line's
  // among them). Notes whether the drawing holds unsaved work of the user's as the
  // read begins. The read lasts until its command has ended.
  void BeginRead();
  // The read asked the user something and took, or waits for, the answer: a dialog,
  // a choice, a message, a file, a point, a click or a selection in the drawing for
  // the run or for a command it runs (also a dialog that a test run accepts unseen).
  // What it draws then is the user's work, which its file alone cannot make again:
  // the command line's run leaves unsaved work, and the read is not cut short.
  // Nothing when no read is under way.
  void ReadAskedUser();
  // A termination signal stopped the read's run while it drew, with no question of
  // its open (called before the run's end is served): what it drew is nobody's work.
  // The user's work under it (a macro run onto an unsaved drawing) is put back as
  // the read found it (its command's undo copy); otherwise the drawing the read
  // leaves is no unsaved work. False, and nothing done, when no read is under way or
  // the read asked the user something (ReadAskedUser).
  bool CutReadShort();
  // The drawing is as a read left it (see above): nothing changed it since. Such a
  // drawing is no unsaved work for the recovered copy, though the close still asks
  // about it as about any modified drawing.
  bool DrawingAsReadLeftIt() const { return readLeft_ && drawingChanges_ == changesAtRead_; }

  // ======== Start-up and shut-down ======================================================
  void ApplyDrawingFonts();
  void InitSystem();
  void StartSystem();
  // A close's first step, before anything is asked or written: the running commands
  // are cancelled, the innermost first (one started inside another before the one it
  // was started in), down to POLY, whose outline the save question asks about and
  // the final drawing holds as clicked, or QUIT, which runs the close. Each is
  // cancelled as the menus' "Cancel Command" cancels it (a selection in progress ends
  // unconfirmed, not as Done Selecting; what a command moved while the pointer drags
  // goes back with its undo copy), and one whose handler would go on ends as a cancel
  // ends it: nothing applies what the user did not finish. Nothing while input is
  // held (a dialog open, a macro computing).
  void CancelUnfinishedCommands();
  // Cancels the unfinished commands, writes the final drawing, then ends the rest of
  // the stack in the same way, POLY through its Cancel option; QUIT and the commands
  // under it are left alone.
  void CloseSystem();
  // For a close that nobody answers (a termination signal), before CloseSystem, which
  // would cancel the outline POLY is drawing: a POLY that waits with points placed
  // ends as its "Open" ends it, the outline keeping the points the user placed (not
  // the moving point), a change of the drawing like any; the commands started inside
  // it are cancelled first (CancelUnfinishedCommands). Nothing for other commands.
  void KeepOutlineBeingDrawn();
  void ShutDown();

  // ======== Save roads ===================================================================
  // Stores the path as FileName, a name of the user's (FileNameProposed cleared);
  // nothing else.
  void SetFileName(const AnsiString& path) {
    FileName = path;
    FileNameProposed = false;
  }
  bool SaveAs();
  // SaveVesFile with its outcome: false, after the user was told why, when the
  // pattern file or its notes file could not be written.
  bool WriteVesFile(const AnsiString& path);
  // The pattern writer alone on `path` (the outline POLY is drawing as the user
  // clicked it): false with the writer's message when it wrote nothing. Nothing
  // else is written, told or remembered.
  bool WritePatternFile(const AnsiString& path, AnsiString& message);
  // 1 done or nothing to do, 0 the user said no, -1 cancelled: at the question, in
  // the name dialog that Yes opens, or by a save that failed.
  int AskSaveModified(bool ask);
  // Copies the file beside itself with the extension given, replacing that file (a
  // link of that name is replaced, never written through). A save runs it just
  // before the file is replaced by a whole new one (BeforeReplacing). A copy that
  // cannot be made asks whether to save the file without a backup, No by default:
  // true when the file may be replaced (backed up, or Yes); false when it must stay,
  // with `failure` empty after the user's No, else the reason (the program is
  // closing: nothing is asked then), or when nobody can be asked.
  bool MakeBackup(const AnsiString& path, const AnsiString& extension, AnsiString& failure);
  // Whether a save of `path` writes `notes` as the notes file beside it (the path
  // with the extension "txt"); asked before anything is written. `replacing`: a file
  // was at `path` before this save. The notes file is that file's own only when it
  // was (and the user did not keep it, KeptNotesFiles): the save's notes replace
  // it, empty ones only when `emptyClears`. Any other notes file is the user's own
  // text: empty notes leave it alone, other notes replace it only when the user says
  // Yes to a question naming it (No keeps it, and the save goes on). Notes the file
  // already holds (line ends aside) are not written again.
  bool WritesNotesFile(const AnsiString& path, bool replacing, const AnsiString& notes, bool emptyClears);
  // Whether a save of `path` copies `picture` (a file the save dialog chose; "" for
  // none) beside it as its picture (the path with the extension "jpg"); asked
  // before anything is written, as WritesNotesFile asks: the picture file there is
  // the file's own only when `replacing` (and the user did not keep it,
  // KeptPictureFiles), and is then replaced. Any other is the user's own: replaced
  // only when the user says Yes to a question naming it (No keeps it, and the save
  // goes on). A picture file that holds the chosen picture's bytes is left as it is.
  bool WritesPictureFile(const AnsiString& path, bool replacing, const AnsiString& picture);
  // Whether a copy of `source` may replace `target`, a file of the user's: yes
  // where no file is there (a folder in its place fails the copy, told), no where
  // it holds the bytes of `source` already (nothing to copy); otherwise the user
  // answers `question` (a format of two "%s": `target`, then `with`).
  bool MayCopyOver(const AnsiString& source, const AnsiString& target, const char* question,
                   const AnsiString& with);
  // Copies `source` over `target` (CopyFileTo); false, after the user was told why
  // (CannotWriteMessage, with the system's reason), when the copy failed.
  bool CopyToldOnFailure(const AnsiString& source, const AnsiString& target);
  void OpenHistoryFile(const AnsiString& path);
  bool GetShowFilePath();
  bool SetShowFilePath(bool on);

  // ======== Settings ======================================================================
  void LoadSettings();
  void SaveSettings();
  void LoadMoreSettings();
  // The second group into the store, then the store to its file.
  void SaveMoreSettings();
  // The second group into the store only (the close: the entry function writes the
  // file once, after every window has stored its own).
  void StoreMoreSettings();
  void FillConfigureData(SystemBuffer& record);
  void ApplyConfigureData(const SystemBuffer& record);

  // ======== Digitizer buttons ===========================================================
  void LoadDigitizerButtons();
  void SaveDigitizerButtons();
  void OnDigitizerButton(int n);

  // ======== File kinds ===================================================================
  void InitFileKinds();
  void ApplyDefaultPatternFolder();
  // The file a backup (a name with the backup kind's extension) was copied from: a
  // backup that keeps the whole name of a DXF, HPGL or pattern file is of that file
  // ("coat.dxf.bak" -> "coat.dxf"), any other is a pattern's ("coat.bak" ->
  // "coat.ves"). "" for a name that is no backup. Extensions compare without regard
  // to case.
  AnsiString BackedUpFile(const AnsiString& path) const;
  // The name a save dialog proposes for the drawing: the file a recovered backup
  // backs up, else FileName.
  AnsiString ProposedSaveName() const;
  // When that name is only proposed beside the file an import was read from and a
  // file of that name exists (a pattern of the user's, perhaps), the translated
  // sentence that says what the drawing was read from (the imported file named by
  // its whole path, or by its name alone); "" otherwise.
  AnsiString ReadFromNote(bool wholePath);

  // ======== Display units and view ======================================================
  int GetUnits() const { return Units; }
  // Units 3 or 4, whatever the test mode.
  bool UnitsAreMetric() const { return Units == duMeters || Units == duCentimeters; }
  // Metric units and test mode off.
  bool IsMetric() const { return !TestMode && UnitsAreMetric(); }
  // x 2.54 when metric units are in force (UnitsAreMetric with ignoreTestMode,
  // else IsMetric); unchanged otherwise.
  double ToDisplayUnits(double inches, bool ignoreTestMode) const {
    return (ignoreTestMode ? UnitsAreMetric() : IsMetric()) ? inches * kInchesToDisplayMetric
                                                            : inches;
  }
  // x 0.39370078740157477 under the same condition.
  double ToInternalUnits(double value, bool ignoreTestMode) const {
    return (ignoreTestMode ? UnitsAreMetric() : IsMetric()) ? value * kDisplayMetricToInches
                                                            : value;
  }
  bool AskUnits();
  // 0 down, 1 up, 2 left, 3 right.
  void Pan(int direction);
  void PanDown();
  void PanUp();
  void PanLeft();
  void PanRight();
  void ZoomBy(double factor);
  void ZoomIn();
  void ZoomOut();
  void SetZoomScale(double zoom);
  void ZoomCenter(double factor);
  void ZoomTo(double factor, double x, double y);
  void ZoomAll();

  // ======== Display switches and drawing-setting dialogs ===============================
  void SetArrowDisplay(bool on);
  void SetArrowNameDisplay(bool on);
  void SetArrowValueDisplay(bool on);
  void EnsureArrowsShown();
  void ToggleArrows();
  void SetMarkerMode(bool on, bool quiet);
  void ToggleMarkerMode();
  void ShowModeIconPage(bool marker);
  void SetPlaidDisplay(bool on);
  void SetPointNameDisplay(bool on);
  bool AskFabricWidth();
  bool AskDimensionSettings();
  // 1-6 from the list "Notch Type", 0 when cancelled.
  int AskNotchType();

  // ======== Snap commands ===============================================================
  void SnapOff();
  void SnapToGrid();
  void SnapToOrtho();
  void SnapToEndPoint();
  void SnapToMidPoint();
  void SnapToNearest();
  void SnapToIntersection();
  void SnapToOffset();
  void SnapToMeasuredDistance();
  void AskSnapMode();
  void ChangeSnapMode();
  // The mode of id 1-9; null for any other id. ask: show the mode's dialog.
  std::unique_ptr<SnapType> CreateSnap(int id, bool ask);

 private:
  // The drawing as it stands is as a read left it.
  void NoteDrawingAsRead();
  // A point where the pointer last snapped, as a click there gives it: the input
  // on which a POLY whose option the close chose (Cancel, Open) ends.
  void PointAtSnapCursor();
  // For the close: cancels the current command (not POLY) as CancelUnfinishedCommands
  // says, with no menu. False when it is still running (input is held).
  bool CancelCurrentCommand();

  // Changes counted by MarkDrawingChanged and by the commands that changed the
  // drawing, and their count when a read last left it (readLeft_ then true).
  unsigned long long drawingChanges_ = 0;
  unsigned long long changesAtRead_ = 0;
  bool readLeft_ = false;
  // A read is under way (BeginRead until its command ended); whether the drawing
  // held unsaved work of the user's as it began; whether a signal cut it short.
  bool readGoes_ = false;
  bool workUnderRead_ = false;
  bool readCutShort_ = false;
  // The read asked the user something (ReadAskedUser). Set on the macro's worker too,
  // while the worker owns the core (a dialog a test run accepts unseen).
  bool readAsked_ = false;
};

// The questions before a file of the user's is replaced by a copy (MayCopyOver):
// the file's whole path, then the name of the file the picture goes with (a
// pattern, a table, a macro), or the file the copy is made from.
inline constexpr const char* kReplacePictureQuestion =
    "%s already exists. Do you want to replace it with the picture of %s?";
inline constexpr const char* kReplaceFileQuestion = "%s already exists. Do you want to replace it with %s?";

// The one system object; null until the entry function makes it.
extern SystemAbstract* SystemObject;

// The path of "PlovisCommands.txt" in the user root.
AnsiString PlovisCommandsPath();
// A menu caption without its first '&' and then without its first "...".
AnsiString StripMenuCaption(const AnsiString& caption);
