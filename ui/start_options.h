#pragma once
// The program's command line and the start choices, read without touching the
// window system, so that the idle timer only acts on the result.
//
// The line is trimmed, then split into blank-separated fields (double quotes group
// and are dropped); an empty field, as from two blanks in a row, ends the list.
// Options are whole fields compared exactly, case included: "-Plovis", "-Test",
// "-RunFile=<path>", "-TraceCommand=<path>", "-SaveDrawing=<path>",
// "-DontSaveOnExit=<anything>", "-TitleBar=<caption>". The file is the last field
// that begins with neither '-' nor '=' and holds no '='; when there is none, the
// text inside the first pair of double quotes that holds no '='; when there is
// none, the whole line when it holds no '=' (so "-Test" alone is the file "-Test",
// with test mode). A text of blanks is never the file.
#include <optional>

#include "platform/ansi_string.h"

// What the command line asks for once its options are applied.
enum class StartAction {
  Replay,       // load the run file and replay it, one command per idle tick
  NameDxfFile,  // a ".DXF" file only becomes the current file name
  RunMacro,     // the command "Macro" on the file (it asks for one when the file is empty)
};

struct StartOptions {
  AnsiString Line;                         // the trimmed command line
  AnsiString File;                         // the file to act on; may be empty
  bool Plovis = false;                     // "-Plovis"
  bool AcceptDialogsUnseen = false;        // "-Plovis" or "-Test"
  bool TestMode = false;                   // "-Plovis", "-Test", "-RunFile=", "-TraceCommand="
  AnsiString RunFile;                      // "-RunFile="
  std::optional<AnsiString> TraceCommand;  // "-TraceCommand=": the command log's file
  std::optional<AnsiString> SaveDrawing;   // "-SaveDrawing=": the final drawing's YAML file
  bool DontSaveOnExit = false;             // "-DontSaveOnExit=": closing never asks to save
  std::optional<AnsiString> TitleBar;      // "-TitleBar=": the main window's caption
  StartAction Action = StartAction::RunMacro;
};

// Reads a command line (without the program's name). Never fails.
StartOptions ParseStartOptions(const AnsiString& commandLine);

// The choices offered at a start without a command line.
enum class StartupOption {
  PatternMacro = 0,      // "Use a pre-designed garment (macro)"
  BlankDrawing = 1,      // "Open a blank drawing area"
  OpenPattern = 2,       // "Open a saved pattern"
  WhatsNew = 3,          // the page "New.html"
  QuickStartManual = 4,  // "QuickStartManual_Vestrel7_5.pdf"
  Exit = 5,              // end the program at once
};

// Whether the start form is shown: always when its remembered choice is Exit, so
// that the program can never be made to end at every start.
bool StartFormShown(bool showStartForm, int startFormOption);
