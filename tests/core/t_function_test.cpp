/*
 * Unit tests for TFunction, the command object that the step machine drives. They check the step
 * list built from each Flow, what Create resets and what Start clears, and that each input call
 * fires only its own step's handler. They also check that unassigned handlers do nothing and that
 * CleanUp frees the owned objects after its event. Further tests cover palette registration,
 * option bit sets that drop out-of-range members, and a button's glyph file, which is kept only
 * when the picture loads.
 */
#include "core/t_function.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/command_palette.h"
#include "core/ves_button.h"
#include "model/object.h"
#include "tests/support/test_env.h"

namespace {

// Copies the fixed-size FlowSteps into a vector so that a whole list compares in one assertion.
std::vector<int> Steps(const TFunction& command) {
  return {command.FlowSteps.begin(), command.FlowSteps.end()};
}

TEST(TFunction, EveryFlowBuildsItsStepList) {
  struct Case {
    TMoveEnumType flow;
    std::vector<int> steps;
  };
  // Every list ends in the value that is fDone's only entry. fResize holds three segments that
  // each end in it, and the unknown flow 42 falls back to the fDone list.
  const Case cases[] = {
      {fDone, {12}},
      {fMove, {4, 12}},
      {fMoveMove, {4, 6, 12}},
      {fMoveMoveMove, {4, 6, 8, 12}},
      {fMoveMoveMoveMove, {4, 6, 8, 10, 12}},
      {fSel, {2, 12}},
      {fSelMove, {2, 4, 12}},
      {rSelMoveMove, {2, 4, 6, 12}},
      {rSelMoveMoveMove, {2, 4, 6, 8, 12}},
      {rSelSel, {2, 13, 12}},
      {rSelSelSel, {2, 13, 14, 12}},
      {fResize, {2, 4, 12, 6, 4, 12, 8, 10, 12}},
      {static_cast<TMoveEnumType>(42), {12}},
  };
  for (const Case& c : cases) {
    TFunction command("TEST");
    command.Flow = c.flow;
    command.Init();
    std::vector<int> expected = c.steps;
    expected.resize(kFlowStepCount, 0);  // unwritten entries stay 0, an error state
    EXPECT_EQ(Steps(command), expected) << "flow " << c.flow;
    EXPECT_EQ(command.State, csStart);
    EXPECT_EQ(command.FlowIndex, 0);
  }
}

TEST(TFunction, CreateRestartsTheStepsButLeavesTheErrorFlagToStart) {
  TFunction command("LINE");
  command.Flow = fMoveMove;
  std::vector<std::string> events;
  command.OnCreate = [&](TFunction* sender) {
    EXPECT_EQ(sender, &command);
    events.push_back("Create");
  };
  command.OnStart = [&](TFunction*, bool& error) {
    events.push_back(error ? "Start with error" : "Start");
  };
  ObjectClass construction('P'), temporary('P'), kept('P');
  command.State = csDone;
  command.FlowIndex = 3;
  command.ErrorFlag = true;
  command.ErrorAction = eaEnd;
  // Three objects fill Obj, so the test can see which slots Create clears and which it keeps.
  command.Obj = {&construction, &temporary, &kept};

  // Create resets State, FlowIndex and ErrorAction, clears Obj[0] and Obj[1] but not Obj[2], and
  // fires OnCreate. The stale ErrorFlag survives until Start.
  command.Create();
  EXPECT_EQ(command.State, csStart);
  EXPECT_EQ(command.FlowIndex, 0);
  EXPECT_EQ(command.ErrorAction, eaCancel);
  EXPECT_EQ(command.Obj[0], nullptr);
  EXPECT_EQ(command.Obj[1], nullptr);
  EXPECT_EQ(command.Obj[2], &kept);
  EXPECT_TRUE(command.ErrorFlag);
  // Start clears ErrorFlag before OnStart runs, which is why the event records "Start" and not
  // "Start with error".
  command.Start();
  EXPECT_FALSE(command.ErrorFlag);
  EXPECT_EQ(events, (std::vector<std::string>{"Create", "Start"}));
}

// Each input operation of each step fires its own event, and only that one, with
// the command's selections and error flag by reference.
TEST(TFunction, InputOperationsFireTheEventOfTheirStep) {
  TFunction command("STEPS");
  std::vector<std::string> fired;
  const char* numbers[] = {"One", "Two", "Three", "Four"};
  // Pointers to the event members let the loops below assign every handler by step and kind, with
  // no one assignment per line.
  TMyMouseEvent* mouse[4][3] = {
      {&command.OnMovingOne, &command.OnInputOne, &command.OnTypedInputOne},
      {&command.OnMovingTwo, &command.OnInputTwo, &command.OnTypedInputTwo},
      {&command.OnMovingThree, &command.OnInputThree, &command.OnTypedInputThree},
      {&command.OnMovingFour, &command.OnInputFour, &command.OnTypedInputFour}};
  TSingleEvent* single[4] = {&command.OnSingleInputOne, &command.OnSingleInputTwo,
                             &command.OnSingleInputThree, &command.OnSingleInputFour};
  TMyAccel* accel[4] = {&command.OnAccelOne, &command.OnAccelTwo, &command.OnAccelThree,
                        &command.OnAccelFour};
  const char* mouseKinds[] = {"Moving", "Input", "TypedInput"};
  for (int n = 0; n < 4; ++n) {
    for (int k = 0; k < 3; ++k) {
      const std::string name = std::string(mouseKinds[k]) + numbers[n];
      *mouse[n][k] = [&, name](TFunction*, double& x, double& y, SelBackup& one, SelBackup& two,
                               SelBackup& three, bool& error) {
        fired.push_back(name + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        EXPECT_EQ(&one, &command.SelectionOne);
        EXPECT_EQ(&two, &command.SelectionTwo);
        EXPECT_EQ(&three, &command.SelectionThree);
        x = -1;  // a handler's change stays with the handler
        error = true;
      };
    }
    const std::string singleName = std::string("SingleInput") + numbers[n];
    *single[n] = [&, singleName](TFunction*, double& value, SelBackup&, SelBackup&, SelBackup&,
                                 bool& error) {
      fired.push_back(singleName + " " + std::to_string(int(value)));
      error = true;
    };
    const std::string accelName = std::string("Accel") + numbers[n];
    *accel[n] = [&, accelName](TFunction*, char& key, bool& processed, bool& error) {
      fired.push_back(accelName + " " + key);
      processed = true;
      error = true;
    };
  }

  for (int n = 1; n <= 4; ++n) {
    const std::string number = numbers[n - 1];
    struct Call {
      std::function<void()> call;
      std::string expected;
    };
    double x = 7, y = 8;
    bool processed = false;
    // Each Call pairs an input operation for step n with the one event text that it alone may
    // fire. SingleInput returns true because a handler is assigned.
    const Call calls[] = {
        {[&] { command.Moving(n, x, y); }, "Moving" + number + " 7,8"},
        {[&] { command.Input(n, x, y); }, "Input" + number + " 7,8"},
        {[&] { command.TypedInput(n, x, y); }, "TypedInput" + number + " 7,8"},
        {[&] { EXPECT_TRUE(command.SingleInput(n, 5)); }, "SingleInput" + number + " 5"},
        {[&] { command.Accel(n, 'C', processed); }, "Accel" + number + " C"},
    };
    for (const Call& c : calls) {
      fired.clear();
      command.ErrorFlag = false;
      c.call();
      EXPECT_EQ(fired, std::vector<std::string>{c.expected});
      // A handler that sets its error argument leaves ErrorFlag set on the command, for each kind
      // of input.
      EXPECT_TRUE(command.ErrorFlag) << c.expected;
    }
    EXPECT_EQ(x, 7);
    EXPECT_TRUE(processed);
    // HasTypedInput is true once the step has a typed-input handler.
    EXPECT_TRUE(command.HasTypedInput(n));
  }
}

TEST(TFunction, UnassignedEventsFireNothing) {
  TFunction command("QUIET");
  bool processed = false;
  for (int n = 1; n <= 4; ++n) {
    // With no handler, SingleInput returns false and nothing else fires. Step 5 lies outside steps
    // 1 to 4 and also returns false.
    EXPECT_FALSE(command.SingleInput(n, 1.0));
    EXPECT_FALSE(command.HasTypedInput(n));
    command.Moving(n, 1, 2);
    command.Accel(n, 'X', processed);
  }
  command.Start();
  command.Done();
  command.Error();
  command.SelOne();
  command.SelTwo();
  command.SelThree();
  command.CleanUp();
  EXPECT_FALSE(processed);
  EXPECT_FALSE(command.ErrorFlag);
  EXPECT_FALSE(command.SingleInput(5, 1.0));
}

TEST(TFunction, CleanUpFiresItsEventThenDeletesTheOwnedObjects) {
  TFunction command("CUT");
  command.OwnedObjects.push_back(std::make_unique<ObjectClass>('P'));
  command.OwnedObjects.push_back(std::make_unique<ObjectClass>('P'));
  std::size_t ownedDuringEvent = 0;
  command.OnCleanUp = [&](TFunction* sender, bool&) {
    ownedDuringEvent = sender->OwnedObjects.size();
  };
  // The event still sees both owned objects, so a handler can use them before they are deleted.
  command.CleanUp();
  EXPECT_EQ(ownedDuringEvent, 2u);
  EXPECT_TRUE(command.OwnedObjects.empty());
}

TEST(CommandPalette, RowsBecomeCommandsInRegistrationOrder) {
  CommandPalette palette("Test");
  TFunction& line = palette.Add({.name = "LINE",
                                 .flow = fMoveMove,
                                 .option = {fHideNoObj, fSelNoDot},
                                 .selOne = fSelectOnePoint,
                                 .movingTwoPrompt = "Second corner :",
                                 .donePrompt = "*",
                                 .prompts = {"Length is %s"},
                                 .help = 120,
                                 .repeat = true,
                                 .changedWhenDone = true});
  palette.Add({.name = "ZOOM"});
  ASSERT_EQ(palette.Count(), 2u);
  EXPECT_EQ(palette.Commands()[0].get(), &line);
  EXPECT_EQ(palette.Find("ZOOM"), palette.Commands()[1].get());
  // Find matches the name exactly, so lowercase "zoom" is not found.
  EXPECT_EQ(palette.Find("zoom"), nullptr);
  EXPECT_EQ(line.CapName(), "LINE");
  EXPECT_EQ(line.Flow, fMoveMove);
  EXPECT_TRUE(line.Option.Contains(fHideNoObj));
  EXPECT_TRUE(line.Option.Contains(fSelNoDot));
  EXPECT_FALSE(line.Option.Contains(fHideNoPoly));
  // By this expectation, fHideNoObj is bit 1 and fSelNoDot is bit 21 of the 32-bit form.
  EXPECT_EQ(line.Option.Bits32(), (1u << 1) | (1u << 21));
  EXPECT_EQ(line.SelOneType, fSelectOnePoint);
  EXPECT_EQ(line.SelTwoType, fNone);
  EXPECT_EQ(line.MovingTwoPrompt, "Second corner :");
  EXPECT_EQ(line.DonePrompt, "*");
  EXPECT_EQ(line.Prompts, std::vector<AnsiString>{"Length is %s"});
  EXPECT_EQ(line.Help, 120);
  EXPECT_TRUE(line.Repeat);
  EXPECT_TRUE(line.ChangedWhenDone);
  EXPECT_FALSE(line.RefreshWhenDone);

  // The global palettes run from BasicFunctions to MarkerFunctions, and none of them holds a
  // command in this test binary.
  const std::vector<CommandPalette*> palettes = AllPalettes();
  ASSERT_EQ(palettes.size(), static_cast<std::size_t>(kPaletteCount));
  EXPECT_EQ(palettes.front(), &BasicFunctions);
  EXPECT_EQ(palettes.back(), &MarkerFunctions);
  for (const CommandPalette* p : palettes) EXPECT_EQ(p->Count(), 0u) << p->Name();
}

TEST(OptionSets, BitsBeyondTheSetAreIgnored) {
  // Member 23 and member -1 are dropped, so only fHideNoDigitizer at bit 22 remains. FromBits of
  // all ones keeps just the low 23 bits.
  FuncOptions options{fHideNoDigitizer, static_cast<EFuncOptions>(23),
                      static_cast<EFuncOptions>(-1)};
  EXPECT_EQ(options.Bits32(), 1u << 22);
  EXPECT_EQ(FuncOptions::FromBits(0xFFFFFFFFu).Bits32(), (1u << 23) - 1);
  IconListSet pages{fMainIcon, fArrangeMarkerIcon};
  EXPECT_TRUE(pages.Contains(fMainIcon));
  EXPECT_FALSE(pages.Exclude(fMainIcon).Contains(fMainIcon));
}

TEST(TVesButton, GlyphFileKeepsOnlyAPictureThatLoads) {
  testsupport::ScopedTempDir folder;
  const std::string picture = (folder.path() / "line.bmp").string();
  // A file that holds only the bytes "BM" is enough for the picture to load here.
  testsupport::WriteFileBytes(picture, "BM");
  const std::string missing = (folder.path() / "none.bmp").string();
  struct Case {
    std::string before;
    std::string file;
    std::string stored;
  };
  // The stored name is "0" whenever the new file is empty, is "0", is missing or is a folder; only
  // a loadable picture replaces it.
  const Case cases[] = {
      {picture, "", "0"},
      {picture, "0", "0"},
      {"0", picture, picture},
      {picture, missing, "0"},
      {picture, folder.str(), "0"},  // a folder is no picture
  };
  for (const Case& c : cases) {
    TVesButton button;
    button.GlyphFile = c.before;
    button.SetGlyphFile(c.file);
    EXPECT_EQ(button.GlyphFile, c.stored) << c.file;
  }
}

}  // namespace
