// The command log: a session recorded through the step machine, read back as the
// file people keep, and replayed into a fresh drawing.
#include "core/command_log_vr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/dialog_abs.h"
#include "core/macro_input.h"
#include "core/resize_data.h"
#include "core/run_yaml.h"
#include "core/select_type.h"
#include "core/snap_modes.h"
#include "core/step_selection.h"
#include "foundation/yaml_reader.h"
#include "model/drawing.h"
#include "model/drawing_yaml.h"
#include "model/undo_store.h"
#include "tests/core/step_test_palette.h"
#include "tests/support/test_env.h"

namespace {

using Keys = std::vector<std::string>;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys of each entry in the order the file holds them.
std::vector<Keys> EntryKeys(const std::string& text) {
  std::vector<Keys> entries;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::string key;
    if (line.rfind("- ", 0) == 0) {
      entries.emplace_back();
      key = line.substr(2);
    } else if (line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] != ' ' && line[2] != '-') {
      key = line.substr(2);
    } else {
      continue;
    }
    if (!entries.empty()) entries.back().push_back(key.substr(0, key.find(':')));
  }
  return entries;
}

// The "Type" texts of one entry's "Inputs".
Keys InputTypes(Yaml& log, int entry) {
  Keys types;
  pYamlNode& inputs = log.Item(entry)->Child("Inputs");
  for (int i = 0; i < inputs->SequenceSize(); ++i)
    types.push_back(inputs->Item(i)->Child("Type")->Text().str());
  return types;
}

class CommandLogTest : public steptest::StepTest {
 public:
  CommandLogTest() {
    RunYaml.Unload();
    UseRecorder(true);
    system.TestMode = true;
    system.QuickMenu = false;
    logPath = (services.UserRoot() / "traces" / "session.yaml").string();
    dynamic_cast<CommandLogVr&>(*system.Recorder).SetFileName(logPath);

    // SHIFT moves the picked objects from its first point to its second.
    shift = &Add({.name = "SHIFT", .flow = rSelMoveMove, .selOne = fSelectObj,
                  .changedWhenDone = true});
    shift->OnInputOne = [](TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                           SelBackup&, bool&) {
      sender->X[0] = x;
      sender->Y[0] = y;
    };
    shift->OnInputTwo = [](TFunction* sender, double& x, double& y, SelBackup& one, SelBackup&,
                           SelBackup&, bool&) {
      for (ObjectClass* object : one.Tool->SelectedObjects())
        for (PointClass* p : object->Points()) {
          p->x += x - sender->X[0];
          p->y += y - sender->Y[0];
        }
    };
    // LABEL asks a value dialog of two text and two number rows and draws from it.
    Add({.name = "LABEL", .changedWhenDone = true}).OnStart = [](TFunction*, bool& error) {
      AnsiString name = "a", note = "b";
      double size = 1, angle = 0;
      DialogService->DialogBegin("Label");
      DialogService->DialogAddString("Name", name);
      DialogService->DialogAddDouble("Size", size);
      DialogService->DialogAddString("Note", note);
      DialogService->DialogAddDouble("Angle", angle);
      if (!DialogService->DialogRun()) {
        error = true;
        return;
      }
      ObjectClass* object = SystemAbstract::CurrentDrawing()->AddObject('P');
      object->SetName(name + "/" + note);
      object->AddPoint(size, angle, 'L');
    };
    Add({.name = "MACRO"}).OnStart = [this](TFunction*, bool&) {
      macroFiles.push_back(system.PendingMacroFile);
      macroReplaying.push_back(system.Replaying);
      system.PendingMacroFile.clear();
    };
  }
  ~CommandLogTest() override { RunYaml.Unload(); }

  // A new recorder; recording into the session's file when asked.
  void UseRecorder(bool recording) {
    auto recorder = std::make_unique<CommandLogVr>();
    if (recording && !logPath.empty()) recorder->SetFileName(logPath);
    system.Recorder = std::move(recorder);
  }

  // A POLY rectangle with "Notch" chosen between two clicks, then "Done".
  void DrawPoly() {
    Run("POLY");
    Type("0,0");
    Type("4,0");
    Choose("Notch");
    Type("4,3");
    Type("0,3");
    Choose("Done");
  }
  // The right button opens POLY's menu; the word is chosen; the pointer moves on.
  void Choose(const std::string& word) {
    system.OnEscape();
    DialogService->PolyMenuOption(word);
    system.OnMouseMove(1, 1);
  }
  // A window from (-1, -1) to (5, 4), then Esc to end the selection; 'W' as the
  // selection page's accelerator hands it to the tool.
  void SelectByWindow() {
    step_selection::SetInputState(system.ActiveSelectionTool, 1);
    step_selection::OnInput(system.ActiveSelectionTool, 0, 0, 'W');
    system.OnMouseMove(-1, -1);
    system.OnMouseClick();
    system.OnMouseMove(5, 4);
    system.OnMouseClick();
    system.OnEscape();
  }

  // SHIFT with a window around the piece, from its snapped corner to (10, 0).
  void ShiftByWindow() {
    Run("SHIFT");
    SelectByWindow();
    system.Snap = std::make_unique<SnapTypeEnd>();
    system.Snap->Tolerance = 0.5;
    system.OnMouseMove(4.1, 0.1);
    system.OnMouseClick();
    system.OnMouseMove(10, 0);
    system.OnMouseClick();
    system.Snap = std::make_unique<SnapTypeOff>();
  }

  // Steps until the replay reports nothing left; the count of steps it took.
  int ReplayAll(const std::string& text = "") {
    if (!text.empty()) {
      std::filesystem::create_directories(std::filesystem::path(logPath).parent_path());
      std::ofstream(logPath, std::ios::binary) << text;
    }
    RunYaml.LoadReplay(logPath);
    for (int steps = 1; steps <= 50; ++steps)
      if (!RunYaml.ReplayStep()) return steps;
    return -1;
  }

  // A fresh drawing and a recorder that does not record: the replaying program.
  void FreshProgram() {
    UndoStore.Reset();
    UseRecorder(false);
    poly.Notch = 0;
    poly.Option = poLine;
  }

  static std::string DrawingText() {
    return DrawingToYaml(SystemAbstract::CurrentDrawing(), false)->JoinLines();
  }

  std::string logPath;
  TFunction* shift = nullptr;
  std::vector<AnsiString> macroFiles;
  std::vector<bool> macroReplaying;
};

TEST(CommandLogStates, NamesAndNumbers) {
  CommandLogVr log;
  const char* names[] = {"Error",        "Selection One", "Start",        "Moving One",
                         "Input One",    "Moving Two",    "Input Two",    "Moving Three",
                         "Input Three",  "Moving Four",   "Input Four",   "Done",
                         "Selection Two", "Selection Three"};
  for (int state = 1; state <= 14; ++state) {
    EXPECT_EQ(log.StateName(state), names[state - 1]);
    EXPECT_EQ(log.StateNumber(names[state - 1]), state);
  }
  for (int state : {0, -1, 15}) EXPECT_EQ(log.StateName(state), "") << state;
  for (const char* name : {"", "done", "Moving one", " Start", "Error"})
    EXPECT_EQ(log.StateNumber(name), 1) << name;
}

// The log's numbers read back as the very doubles they were written from, in the
// fewest digits: what people type keeps its short form.
TEST(CommandLogNumbers, ReadBackAsTheSameDouble) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{4, "4"},
               {-2.5, "-2.5"},
               {0.1, "0.1"},
               {0.1 + 0.2, "0.30000000000000004"},
               {1.0 / 3.0, "0.3333333333333333"},
               {13.857142857142858, "13.857142857142858"},
               {1e300, "1E300"}};
  for (const Case& c : cases) {
    EXPECT_EQ(LogNumberText(c.value), c.text);
    double back = 0;
    ASSERT_TRUE(runYaml::ReadNumber(LogNumberText(c.value), back));
    EXPECT_EQ(back, c.value) << c.text;
  }
}

TEST_F(CommandLogTest, ASessionIsLoggedAsItGoesAndReplaysToTheSameDrawing) {
  services.dialogs.valueAnswers = {{.texts = {"Front", "left"}, .numbers = {2.5, 0.25}}};
  DrawPoly();
  // Written at each commit: the file is whole before the program ends.
  EXPECT_EQ(EntryKeys(ReadFile(logPath)).size(), 1u);
  ShiftByWindow();
  Run("LABEL");
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  const std::string recorded = DrawingText();
  ASSERT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 2);
  EXPECT_EQ(Points(SystemAbstract::CurrentDrawing()->FirstObject()),
            (std::vector<std::string>{"6,0,L", "10,0,L", "10,3,L", "6,3,L"}));

  const std::string text = ReadFile(logPath);
  const Keys full = {"Command", "Flow", "Drawings", "Inputs", "Selections", "Dialogs",
                     "HiddenObjects", "StyleIndexes"};
  EXPECT_EQ(EntryKeys(text), (std::vector<Keys>{full, full, full}));
  Yaml log;
  ASSERT_TRUE(log.LoadFile(logPath));
  EXPECT_EQ(InputTypes(log, 0),
            (Keys{"Mouse", "Mouse", "Dialog Box", "Mouse", "Mouse", "Dialog Box"}));
  EXPECT_EQ(log.Item(0)->Child("Inputs")->Item(2)->Child("Value")->Child("Option")->Text(),
            "Notch");
  pYamlNode& selection = log.Item(1)->Child("Selections")->Item(0);
  EXPECT_EQ(selection->Child("Type")->Text(), "Object");
  EXPECT_EQ(selection->Child("Position")->Text(), "1");
  pYamlNode& snapped = log.Item(1)->Child("Inputs")->Item(0);
  EXPECT_EQ(snapped->Child("X")->Text(), "4");
  EXPECT_NE(snapped->Child("Snap")->Child("Type")->Text(), "None");
  EXPECT_EQ(log.Item(1)->Child("Flow")->Item(0)->Text(), "Selection One");
  pYamlNode& data = log.Item(2)->Child("Dialogs")->Item(0)->Child("Data");
  Keys values;
  for (int i = 0; i < data->SequenceSize(); ++i)
    values.push_back(data->Item(i)->Child("Value")->Text().str() + ":" +
                     data->Item(i)->Child("Type")->Text().str());
  EXPECT_EQ(values, (Keys{"Front:String", "2.5:Double", "left:String", "0.25:Double"}));

  FreshProgram();
  const std::size_t shown = services.dialogs.shown.size();
  EXPECT_EQ(ReplayAll(), 4);
  EXPECT_EQ(RunYaml.FailureText(), "");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_FALSE(system.Replaying);
  EXPECT_EQ(DrawingText(), recorded);
  for (std::size_t i = shown; i < services.dialogs.shown.size(); ++i)
    EXPECT_NE(services.dialogs.shown[i].rfind("Dialog ", 0), 0u) << "answered unseen";
}

// Each commit appends its entry: what the file held before stays byte for byte.
// An entry's "Begin" and "End" are the whole drawing as DrawingToYaml writes it.
TEST_F(CommandLogTest, EntriesAreAppendedAndHoldTheWholeDrawings) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  for (int i = 0; i < 40; ++i) drawing->AddObject('P')->AddPoint(100 + i, 100, 'L');
  DrawPoly();
  std::ofstream(logPath, std::ios::binary | std::ios::app) << "# kept by the user\n";
  const std::string first = ReadFile(logPath);
  ShiftByWindow();
  const std::string both = ReadFile(logPath);
  ASSERT_EQ(both.rfind(first, 0), 0u) << "the file was rewritten";

  Yaml log;
  ASSERT_TRUE(log.LoadFile(logPath));
  ASSERT_EQ(log.Root()->SequenceSize(), 2);
  auto objects = [&](int entry, const char* side) {
    pYamlNode& list = log.Item(entry)->Child("Drawings")->Child(side)->Child("Objects");
    return list->Kind() == YamlNode::Sequence ? list->SequenceSize() : 0;
  };
  // POLY added its outline to the 40 pieces; SHIFT moved it.
  EXPECT_EQ(objects(0, "Begin"), 40);
  EXPECT_EQ(objects(0, "End"), 41);
  EXPECT_EQ(objects(1, "Begin"), 41);
  EXPECT_EQ(objects(1, "End"), 41);
  // The last "End", line for line, three levels deep in the file.
  std::string end = "    End: \n";
  std::istringstream lines(DrawingText());
  for (std::string line; std::getline(lines, line);) end += "      " + line + "\n";
  EXPECT_NE(both.find(end, first.size()), std::string::npos);
}

// An entry that does not fit under a file-size limit is not cut: the log ends with
// the last whole entry, and the failure is said once, with its reason, on standard
// error and in the prompt pane. Nothing more is appended, even once entries fit
// again: the log is what the session did up to that command, with no gap.
TEST_F(CommandLogTest, AnEntryThatDoesNotFitEndsTheLogAtTheLastWholeEntry) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  for (int i = 0; i < 40; ++i) drawing->AddObject('P')->AddPoint(100 + i, 100, 'L');
  DrawPoly();
  const std::string first = ReadFile(logPath);
  testsupport::CapturedStandardError errors;
  {
    // Room for half of the next entry, which is about as large as the first.
    const testsupport::ScopedFileSizeLimit limit(first.size() + first.size() / 2);
    ShiftByWindow();
    DrawPoly();
  }
  DrawPoly();
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 43);
  EXPECT_EQ(ReadFile(logPath), first);
  const std::string name = "'" + logPath + "'";  // "Personal Files"
  EXPECT_EQ(errors.Text(),
            "Vestrel: the command log could not be written to " + name + " (File too large): nothing more is recorded\n");
  const std::string said = "Can not write to file " + logPath + " (File too large): the command log records nothing more";
  EXPECT_EQ(std::count(system.pane.begin(), system.pane.end(), said), 1) << "said once";
  Yaml log;
  ASSERT_TRUE(log.LoadFile(logPath));
  EXPECT_EQ(log.Root()->SequenceSize(), 1);
}

// A log that cannot be started (a file no plain write may change) is said, and kept
// as it was: no entry of this session is appended to it.
TEST_F(CommandLogTest, ALogThatCannotBeStartedIsKeptAsItWas) {
  testsupport::WriteFileBytes(logPath, "- Command: OLD\n");
  std::filesystem::permissions(logPath, std::filesystem::perms::owner_read);
  testsupport::CapturedStandardError errors;
  UseRecorder(true);
  DrawPoly();
  std::filesystem::permissions(logPath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadFile(logPath), "- Command: OLD\n");
  EXPECT_EQ(errors.Text(), "Vestrel: the command log could not be written to '" + logPath +
                               "' (Permission denied): nothing more is recorded\n");
}

// A command that only changes the drawing order shows it: "Begin" in the old
// order, "End" in the new.
TEST_F(CommandLogTest, AToFrontEntryShowsTheNewOrder) {
  Add({.name = "TOFRONT", .flow = fSel, .selOne = fSelectObj, .changedWhenDone = true})
      .OnSelOne = [](TFunction*, SelBackup& one, bool&) {
    FuncResizeData::ChangeDrawOrder(one.Tool, false);
  };
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  for (const char* name : {"A", "B", "C"}) {
    ObjectClass* piece = drawing->AddObject('P');
    piece->SetName(name);
    const double x = 10.0 * (name[0] - 'A');
    for (auto [dx, dy] : {std::pair{0, 0}, {4, 0}, {4, 3}}) piece->AddPoint(x + dx, dy, 'L');
  }
  Run("TOFRONT");
  SelectByWindow();
  system.OnMouseMove(6, 6);  // the command takes the finished selection
  ASSERT_EQ(system.CurrentCommand(), nullptr);

  Yaml log;
  ASSERT_TRUE(log.LoadFile(logPath));
  ASSERT_EQ(log.Root()->SequenceSize(), 1);
  auto names = [&](const char* side) {
    Keys order;
    pYamlNode& list = log.Item(0)->Child("Drawings")->Child(side)->Child("Objects");
    for (int i = 0; list->Kind() == YamlNode::Sequence && i < list->SequenceSize(); ++i)
      order.push_back(list->Item(i)->Child("Name")->Text().str());
    return order;
  };
  EXPECT_EQ(names("Begin"), (Keys{"A", "B", "C"}));
  EXPECT_EQ(names("End"), (Keys{"B", "C", "A"}));
}

// A value dialog whose number row comes before its text row records, replays and
// takes macro input row by row.
TEST_F(CommandLogTest, DialogRowsAreRecordedAndReplayedInRowOrder) {
  Add({.name = "TAG", .changedWhenDone = true}).OnStart = [](TFunction*, bool& error) {
    double size = 1;
    AnsiString name = "a";
    DialogService->DialogBegin("Tag");
    DialogService->DialogAddDouble("Size", size);
    DialogService->DialogAddString("Name", name);
    if (!DialogService->DialogRun()) {
      error = true;
      return;
    }
    SystemAbstract::CurrentDrawing()->AddObject('P')->SetName(name + "/" + std::to_string(size));
  };
  services.dialogs.valueAnswers = {{.texts = {"Front"}, .numbers = {2.5}}};
  Run("TAG");
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Tag: Size, Name");
  const std::string recorded = DrawingText();
  Yaml log;
  ASSERT_TRUE(log.LoadFile(logPath));
  pYamlNode& data = log.Item(0)->Child("Dialogs")->Item(0)->Child("Data");
  ASSERT_EQ(data->SequenceSize(), 2);
  EXPECT_EQ(data->Item(0)->Child("Lable")->Text(), "Size");
  EXPECT_EQ(data->Item(0)->Child("Value")->Text(), "2.5");
  EXPECT_EQ(data->Item(1)->Child("Value")->Text(), "Front");

  FreshProgram();
  EXPECT_EQ(ReplayAll(), 2);
  EXPECT_EQ(RunYaml.FailureText(), "");
  EXPECT_EQ(DrawingText(), recorded);

  FreshProgram();
  RunYaml.Unload();
  MacroInputQueue.PushBack({.X = 2.5, .Kind = PassValue});
  MacroInputQueue.PushBack({.Text = "Front", .Kind = PassValue});
  system.RunCommand("TAG", true);
  EXPECT_TRUE(MacroInputQueue.Empty());
  EXPECT_EQ(DrawingText(), recorded);
}

// A log written with whole drawings in each entry replays as before.
TEST_F(CommandLogTest, ALogWithWholeDrawingsReplays) {
  DrawPoly();
  const std::string recorded = DrawingText();
  const std::string text = ReadFile(logPath);
  const std::size_t drawings = text.find("  Drawings: ");
  const std::size_t inputs = text.find("  Inputs:");
  ASSERT_NE(drawings, std::string::npos);
  ASSERT_NE(inputs, std::string::npos);
  DrawingData empty;
  pYamlStringList whole = NewYamlStringList();
  whole->AddKeyList("Begin", DrawingToYaml(&empty, false));
  whole->AddKeyList("End", DrawingToYaml(SystemAbstract::CurrentDrawing(), false));
  pYamlStringList entry = NewYamlStringList();
  entry->AddKeyList("Drawings", whole);
  std::string block = entry->JoinLines();
  std::string indented;
  for (std::size_t at = 0; at < block.size();) {
    const std::size_t end = block.find('\n', at);
    indented += "  " + block.substr(at, end + 1 - at);
    at = end + 1;
  }
  const std::string old = text.substr(0, drawings) + indented + text.substr(inputs);
  ASSERT_NE(old.find("Layers"), std::string::npos);

  FreshProgram();
  EXPECT_EQ(ReplayAll(old), 2);
  EXPECT_EQ(RunYaml.FailureText(), "");
  EXPECT_EQ(DrawingText(), recorded);
}

TEST_F(CommandLogTest, ANestedCommandAndACancelledOneLeaveTheOtherEntriesWhole) {
  system.Recorder->StyleIndexes->AddSequenceItem("7");
  system.Recorder->AddHiddenObject("HIDDEN");
  Run("POLY");
  Type("0,0");
  Choose("Cancel");  // nothing handed over goes on to the next entry
  Run("POLY");
  Type("0,0");
  system.RunCommand("ZOOMALL", false);  // nested, between two points
  Type("4,0");
  Type("4,3");
  Choose("Done");

  const std::string recorded = DrawingText();

  // The nested command is part of the outer command's entry, which alone replays
  // the outline.
  Yaml log;
  ASSERT_TRUE(log.LoadFile(logPath));
  ASSERT_EQ(log.Root()->SequenceSize(), 1);
  EXPECT_EQ(log.Item(0)->Child("Command")->Text(), "POLY");
  EXPECT_EQ(InputTypes(log, 0), (Keys{"Mouse", "Command", "Mouse", "Mouse", "Dialog Box"}));
  EXPECT_EQ(log.Item(0)->Child("StyleIndexes")->SequenceSize(), 0);
  EXPECT_EQ(log.Item(0)->Child("HiddenObjects")->SequenceSize(), 0);
  FreshProgram();
  EXPECT_EQ(ReplayAll(), 2);
  EXPECT_EQ(RunYaml.FailureText(), "");
  EXPECT_EQ(DrawingText(), recorded);
}

// Commands started inside POLY, one inside another, one cancelled after it added
// an object (which takes the object away), one cancelled while selecting and one
// that selects, are recorded where they came in POLY's entry: the replay reaches
// the drawing that "-SaveDrawing=" wrote after the recording.
TEST_F(CommandLogTest, NestedCommandsReplayToTheSameSavedDrawing) {
  // PIN adds a one-point object at its point; PINS one at each of its two.
  auto pin = [](TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
    SystemAbstract::CurrentDrawing()->AddObject('P')->AddPoint(x, y, 'L');
  };
  Add({.name = "PIN", .flow = fMove, .changedWhenDone = true}).OnInputOne = pin;
  TFunction& pins = Add({.name = "PINS", .flow = fMoveMove, .changedWhenDone = true});
  pins.OnInputOne = pin;
  pins.OnInputTwo = pin;
  Add({.name = "TOFRONT", .flow = fSel, .selOne = fSelectObj, .changedWhenDone = true})
      .OnSelOne = [](TFunction*, SelBackup& one, bool&) {
    FuncResizeData::ChangeDrawOrder(one.Tool, false);
  };
  auto saved = [&](const char* name) {
    system.SaveDrawingPath = (services.UserRoot() / name).string();
    system.CloseSystem();
    return ReadFile(system.SaveDrawingPath);
  };

  Run("POLY");
  Type("0,0");
  Run("PIN");
  Type("20,20");
  Type("4,0");
  Run("PINS");
  Type("30,30");
  Run("PIN");  // inside PINS
  Type("40,40");
  system.OnEscape();  // PINS is cancelled: its point and PIN's go with it
  Run("TOFRONT");
  system.OnEscape();  // ends the selection with nothing picked: cancelled
  system.OnMouseMove(6, 6);
  Run("TOFRONT");
  step_selection::SetInputState(system.ActiveSelectionTool, 1);
  step_selection::OnInput(system.ActiveSelectionTool, 0, 0, 'W');
  system.OnMouseMove(19, 19);
  system.OnMouseClick();
  system.OnMouseMove(21, 21);
  system.OnMouseClick();
  system.OnEscape();
  system.OnMouseMove(6, 6);  // TOFRONT takes the finished selection
  Type("4,3");
  Choose("Done");
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 2);
  EXPECT_EQ(SystemAbstract::CurrentDrawing()->LastObject()->FirstPoint()->x, 20);
  const std::string recorded = saved("recorded.yaml");

  Yaml log;
  ASSERT_TRUE(log.LoadFile(logPath));
  ASSERT_EQ(log.Root()->SequenceSize(), 1);
  EXPECT_EQ(InputTypes(log, 0), (Keys{"Mouse", "Command", "Mouse", "Mouse", "Command", "Mouse",
                                      "Command", "Mouse", "Cancel", "Command", "Cancel",
                                      "Command", "Mouse", "Dialog Box"}));
  EXPECT_EQ(log.Item(0)->Child("Selections")->SequenceSize(), 1);

  FreshProgram();
  EXPECT_EQ(ReplayAll(), 2);
  EXPECT_EQ(RunYaml.FailureText(), "");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(saved("replayed.yaml"), recorded);
}

// The replay feeds one selection record per visit of a selection step, so that a
// nested command and the command around it each take their own records in the
// order they came. Two records of step 1 thus serve a command that comes back to
// that step twice; one that does not come back leaves the second unused.
TEST_F(CommandLogTest, EachVisitOfASelectionStepTakesOneRecord) {
  std::vector<std::string> picks;
  auto pick = [&picks](TFunction* sender, SelBackup& one, bool&) {
    std::string names;
    for (ObjectClass* object : one.Tool->SelectedObjects()) names += object->Name();
    picks.push_back(names);
    // The first pick leads back to the same step once.
    if (sender->Name == "AGAIN" && picks.size() == 1) sender->FlowIndex = 0;
  };
  for (const char* name : {"AGAIN", "ONCE"})
    Add({.name = name, .flow = fSel, .selOne = fSelectObj}).OnSelOne = pick;
  const std::string records =
      "  Selections:\n"
      "  - Selection:\n    - StartPos: 0\n    Position: 1\n    Type: Object\n"
      "  - Selection:\n    - StartPos: 2\n    Position: 1\n    Type: Object\n";
  struct Case {
    const char* command;
    std::vector<std::string> picks;
  } cases[] = {{"AGAIN", {"A", "C"}}, {"ONCE", {"A"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    FreshProgram();
    for (const char* piece : {"A", "B", "C"}) {
      ObjectClass* object = SystemAbstract::CurrentDrawing()->AddObject('P');
      object->SetName(piece);
      object->AddPoint(piece[0] - 'A', 0, 'L');
    }
    picks.clear();
    EXPECT_EQ(ReplayAll(std::string("- Command: ") + c.command + "\n" + records), 2);
    EXPECT_EQ(RunYaml.FailureText(), "");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(picks, c.picks);
  }
}

// A command that ends without a record (its error handler ends it) leaves nothing
// the recorder keeps: a later command of the same name is logged as its own entry,
// also where it runs inside a command a macro started.
TEST_F(CommandLogTest, ACommandThatEndedWithoutARecordLeavesNoStaleName) {
  auto quiet = [](TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool&) {
    sender->ErrorAction = eaEnd;
  };
  Add({.name = "QUIET", .flow = fMove}).OnError = quiet;
  TFunction& tap = Add({.name = "TAP", .flow = fMove, .changedWhenDone = true});
  tap.OnError = quiet;
  tap.OnInputOne = [](TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                      bool&) {
    SystemAbstract::CurrentDrawing()->AddObject('P')->AddPoint(x, y, 'L');
  };
  Add({.name = "HOST", .flow = fMove});

  Run("QUIET");
  Run("TAP");
  system.OnEscape();  // TAP ends without a record, inside QUIET
  system.OnEscape();  // and so does QUIET
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  system.RunCommand("HOST", true);
  Run("TAP");
  system.OnMouseMove(3, 3);
  system.OnMouseClick();  // TAP is done
  ASSERT_EQ(system.CurrentCommand()->Name, "HOST");
  system.OnMouseClick();
  ASSERT_EQ(system.CurrentCommand(), nullptr);

  Yaml log;
  ASSERT_TRUE(log.LoadFile(logPath));
  ASSERT_EQ(log.Root()->SequenceSize(), 1);
  EXPECT_EQ(log.Item(0)->Child("Command")->Text(), "TAP");
}

// Damaged and odd run files end the replay in bounded time, with a message naming
// the entry when something could not be replayed.
TEST_F(CommandLogTest, DamagedRunFilesStopWithAMessage) {
  const std::string poly =
      "- Command: POLY\n"
      "  Inputs:\n"
      "  - Type: Mouse\n"
      "    X: 0\n"
      "    Y: 0\n";
  struct Case {
    const char* name;
    std::string text;
    std::string failure;  // a part of the message; "" when none is expected, "*" any
  };
  const Case cases[] = {
      {"too few inputs", poly, "entry 1 (POLY): the command waits for input 2"},
      {"truncated in a record", poly + "  - Type: Mouse\n    X: 4\n", "input 2 (Mouse) has no valid X"},
      {"a number that is not one", poly + "  - Type: Mouse\n    X: 4,5\n    Y: 0\n",
       "input 2 (Mouse) has no valid X"},
      {"inputs of the wrong type", "- Command: POLY\n  Inputs: none\n", "waits for input 1"},
      {"an option word that is missing",
       poly + "  - Type: Dialog Box\n    Dialog: Poly\n    Value: Done\n", "cannot be applied"},
      {"a selection that names no object",
       "- Command: SHIFT\n  Selections:\n  - Selection:\n    - StartPos: 7\n"
       "    Position: 1\n    Type: Object\n",
       "entry 1 (SHIFT): selection 1 (Object) cannot be replayed"},
      {"a selection step without records", "- Command: SHIFT\n", "waits for selection 1"},
      {"a dialog value that is not a number",
       "- Command: LABEL\n  Dialogs:\n  - Type: Dialog\n    Data:\n    - Value: x\n"
       "    - Value: big\n",
       "value of Size is not a number"},
      {"a dialog with too few values",
       "- Command: LABEL\n  Dialogs:\n  - Type: Dialog\n    Data:\n    - Value: x\n",
       "no value for Size"},
      {"a macro style that is not an integer",
       "- Command: Macro\n  Inputs:\n  - Type: Macro Style\n    Value: 2.5\n", "has no valid value"},
      {"a root that is a map", "Command: POLY\n", ""},
      {"not YAML at all", std::string("\x01\x02 :\n- - :\n  ]]\n", 16), "*"},
      {"unknown commands and records are passed over",
       "- Command: NOSUCH\n- Command: ZOOMALL\n  Inputs:\n  - Type: ResizeData\n- Flow: x\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshProgram();
    const int steps = ReplayAll(c.text);
    EXPECT_GT(steps, 0) << "ends";
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(system.ActiveSelectionTool, nullptr);
    EXPECT_FALSE(system.Replaying);
    if (c.failure == "*") continue;
    if (c.failure.empty()) {
      EXPECT_EQ(RunYaml.FailureText(), "");
    } else {
      EXPECT_NE(RunYaml.FailureText().find(c.failure), std::string::npos) << RunYaml.FailureText();
      EXPECT_EQ(system.LastLine(), RunYaml.FailureText());
    }
  }
  EXPECT_EQ(viewRuns, 1) << "ZOOMALL ran once; NOSUCH was passed over";
}

TEST_F(CommandLogTest, AMacroEntryFeedsTheMacroHostAndAnswersItsOwnDialogs) {
  bool mode = false;
  std::vector<int> styles;
  std::vector<std::vector<double>> measures;
  RunYaml.MacroHooks = {.Begin = [&] { mode = true; },
                        .AddStyle = [&](int value) { styles.push_back(value); },
                        .AddMeasure = [&](const std::vector<double>& row) { measures.push_back(row); },
                        .Active = [&] { return mode; }};
  const std::string text =
      "- Command: Macro\n"
      "  Inputs:\n"
      "  - Type: Macro File\n    FileName: /m/coat.mac\n"
      "  - Type: Macro Style\n    Index: 1\n    Value: 3\n"
      "  - Type: Macro Measure\n    Value:\n    - 1.5\n    - 2\n"
      "  Dialogs:\n  - Type: Dialog\n    Data:\n    - Value: Back\n    - Value: 4\n"
      "    - Value: right\n    - Value: 0.5\n"
      "- Command: ZOOMALL\n"
      "  Dialogs:\n  - Type: Dialog\n    Data:\n    - Value: Wrong\n";
  FreshProgram();
  std::filesystem::create_directories(std::filesystem::path(logPath).parent_path());
  std::ofstream(logPath, std::ios::binary) << text;
  RunYaml.LoadReplay(logPath);
  ASSERT_TRUE(RunYaml.ReplayStep());
  EXPECT_EQ(macroFiles, (std::vector<AnsiString>{"/m/coat.mac"}));
  EXPECT_EQ(macroReplaying, (std::vector<bool>{false}));
  EXPECT_EQ(styles, (std::vector<int>{3}));
  EXPECT_EQ(measures, (std::vector<std::vector<double>>{{1.5, 2}}));

  // The macro asks after the replay has moved on: its own entry answers, once.
  Run("LABEL");
  EXPECT_EQ(RunYaml.FailureText(), "");
  EXPECT_EQ(SystemAbstract::CurrentDrawing()->FirstObject()->Name(), "Back/right");
  Run("LABEL");
  EXPECT_NE(RunYaml.FailureText().find("no value for Name"), std::string::npos);
  EXPECT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 1);
}

}  // namespace
