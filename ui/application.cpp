#include "ui/application.h"

#include <QMessageBox>
#include <exception>

#include "foundation/closing_writes.h"
#include "foundation/settings_store.h"
#include "foundation/standard_error.h"
#include "builtins/save_file.h"
#include "commands/palettes.h"
#include "core/dialog_abs.h"
#include "core/mouse_guard.h"
#include "core/poly_options.h"
#include "core/run_yaml.h"
#include "core/save_writers.h"
#include "core/text_dump.h"
#include "core/select_interface.h"
#include "core/system_abstract.h"
#include "model/drawing_interface.h"
#include "model/embedded_font.h"
#include "model/font_type.h"
#include "macro/macro_hosts.h"
#include "production/dxf_holder.h"
#include "production/hpgl_graphic.h"
#include "production/grading/expert_functions.h"
#include "production/marker/marker_functions.h"
#include "ui/close_request.h"
#include "ui/dialog_imp.h"
#include "ui/font_size_imp.h"
#include "ui/select_imp.h"
#include "ui/system_imp.h"
#include "ui/text_dump.h"
#include "ui/vr_drawing.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

AnsiString CommandLine;

AnsiString JoinCommandLine(int argc, const char* const argv[]) {
  AnsiString line;
  for (int i = 1; i < argc; ++i) {
    // Arguments are mostly file names, in the system's naming.
    AnsiString argument = NameFromUtf8(argv[i]);
    if (argument.find(' ') != AnsiString::npos) argument = "\"" + argument + "\"";
    if (i > 1) line += ' ';
    line += argument;
  }
  return line;
}

VestrelApplication::VestrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VestrelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowExceptionBox(error.what());
  } catch (...) {
    ShowExceptionBox("Unknown error");
  }
  return false;
}

void ShowExceptionBox(const AnsiString& message) {
  // A box would hold a program that a signal ends: nobody is there to close it.
  if (Form1 && Form1->ClosingBySignal()) {
    TellOnStandardError(message);
    return;
  }
  // The idle timer serves nothing while the box is open.
  StopMouseEvent guard;
  QMessageBox::critical(QApplication::activeWindow(), "Vestrel", ToQt(message));
}

namespace {

// The writers of the other subsystems that the core's save road reaches.
void InstallFileWriters(SaveWriters& writers) {
  writers.WritePattern = &WritePatternFile;
  writers.WriteHpgl = [](const AnsiString& path, AnsiString& message) {
    HPGLgraphic graphics;
    return WriteHpgl(graphics, path, message);
  };
  writers.WriteDxf = [](const AnsiString& path, double scale, AnsiString& message) {
    DXFHolder holder(scale);
    return WriteDxf(holder, path, message);
  };
}

// A replayed "Macro" entry hands its recorded answers to the macro host.
void InstallMacroReplayHooks(runYaml& replay) {
  replay.MacroHooks.Begin = [] { MacroReplayMode = true; };
  replay.MacroHooks.AddStyle = [](int style) { RecordedMacroStyles.push_back(style); };
  replay.MacroHooks.AddMeasure = [](const std::vector<double>& row) {
    RecordedMacroMeasures.push_back(row);
  };
  replay.MacroHooks.Active = [] { return MacroReplayMode; };
}

// The palettes' commands, before the main window registers them.
void FillPalettes() {
  FillDraftingPalettes();
  TExpertFunctions::Fill();
  TMarkerFunctions::Fill();
}

}  // namespace

void CreateServices() {
  SystemObject = new SystemImp;
  InstallFileWriters(SystemObject->FileWriters);
  InstallMacroReplayHooks(RunYaml);
  DialogService = new DialogImp;
  StrokeFont = new VrBorlandFont;
  TextMetrics = new FontSizeImp;
  DrawingNotifier = new VrDrawing;
  SelectionService = new SelectImp;
  PolyOptions = new FuncPolyData;
  TextDumpHook = [] { WriteTextDumpFile(); };
  FillPalettes();
}

void DeleteServices() {
  delete SystemObject;
  SystemObject = nullptr;
  delete DialogService;
  DialogService = nullptr;
  delete StrokeFont;
  StrokeFont = nullptr;
  delete TextMetrics;
  TextMetrics = nullptr;
  delete DrawingNotifier;
  DrawingNotifier = nullptr;
  delete SelectionService;
  SelectionService = nullptr;
  delete PolyOptions;
  PolyOptions = nullptr;
  TextDumpHook = nullptr;
}

int RunVestrel(int argc, char* argv[]) {
  InstallCloseSignals();
  CreateProgramSettings();
  CreateServices();
  CommandLine = JoinCommandLine(argc, argv);
  {
    VestrelApplication app(argc, argv);
    QApplication::setApplicationName("Vestrel");
    TForm1* form = nullptr;
    try {
      form = new TForm1;
      WatchCloseSignals(form, [form] { form->CloseBySignal(); });
      // Showing the window runs start-up; a close during it ends the program here.
      form->showMaximized();
      if (!SystemObject->StartAborted) app.exec();
    } catch (const std::exception& error) {
      ShowExceptionBox(error.what());
    }
    const bool aborted = SystemObject->StartAborted;
    SystemObject->ShutDown();
    DeleteServices();
    delete form;
    if (aborted) DiscardProgramSettings();
  }
  {
    // The settings are written at every close, a signal's too. No window is left to
    // say that they could not be (a file-size limit, a full disk).
    const ClosingWrite closing;
    AnsiString failure;
    if (!ReleaseProgramSettings(&failure) && !failure.empty()) TellOnStandardError(failure);
  }
  return 0;
}
