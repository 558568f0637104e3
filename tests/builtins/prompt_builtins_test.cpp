/*
 * Tests the built-ins that ask the user: dialog_box, pop_up, the picture dialog, the picture
 * input, prompt and prompt_point. Each test runs a main body after fixed globals. Queued answers
 * on the graphics host stand in for the user, and its Shown list records what each dialog
 * displayed. A nullopt or -1 answer cancels: the run stops with "User Cancelled", and later
 * statements never run. Replay and test mode are process-wide flags, which the fixture clears
 * around every test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using builtintest::Hosts;
using builtintest::RunProgram;
using testsupport::ScopedCurrentDrawing;
using Answers = std::optional<vrArrayString>;

namespace {

// The globals every body may use: d and e take results, w, v and name are bound to fields.
constexpr char kGlobals[] = "double d, e, w;\ndouble v[2];\nstring name;\n";

// Replay and test mode are process-wide: each test starts and ends without them.
class PromptBuiltins : public ::testing::Test {
 protected:
  PromptBuiltins() { Reset(); }
  ~PromptBuiltins() override { Reset(); }
  static void Reset() {
    MacroReplayMode = false;
    MacroTestMode = false;
    RecordedMacroStyles.clear();
    RecordedMacroMeasures.clear();
  }

  // Each call builds a fresh program, so variables start over. The hosts stay the same across a
  // test's runs, so queued answers and Shown persist until cleared.
  std::unique_ptr<builtintest::Run> RunMain(const AnsiString& body) {
    return RunProgram(AnsiString(kGlobals) + "main() {\n" + body + "\n}\n", hosts);
  }
  // The message after the error text's first line.
  static AnsiString Message(const builtintest::Run& run) { return run.error.substr(run.error.find('\n') + 1); }

  ScopedCurrentDrawing drawing;
  Hosts hosts;
};

TEST_F(PromptBuiltins, DialogBoxShowsAMessageOrFillsItsVariables) {
  const auto message = RunMain("dialog_box(\"Hello\");");
  ASSERT_EQ(message->error, "");
  EXPECT_EQ(hosts.graphics->Shown, vrArrayString{"Message Hello"});

  const struct {
    Answers answer;
    const char* name;   // expected afterwards
    double w, v1;
    const char* error;  // the message the run stops with, "" for none
  } cases[] = {
      {vrArrayString{"Bob", "3.25", "7"}, "Bob", 3.25, 7, ""},
      {vrArrayString{"", " 1e1 ", "x"}, "", 10, 4, ""},  // a text that is no number keeps the value
      {vrArrayString{"Bob"}, "Bob", 2.5, 4, ""},        // fields without an answer keep theirs
      {std::nullopt, "Ann", 2.5, 4, "User Cancelled"},
  };
  // Shown always lists the values from before the answer (Ann, 2.5, 4), so the dialog displays the
  // variables' current values. The empty answer for name does replace "Ann", and " 1e1 " is read
  // as 10 despite its spaces.
  for (const auto& c : cases) {
    hosts.graphics->Shown.clear();
    hosts.graphics->DialogAnswers = {c.answer};
    const auto run = RunMain(
        "name = \"Ann\";\nw = 2.5;\nv[1] = 4;\n"
        "dialog_box(\"Size\", \"Name\", name, \"Width\", w, \"Sleeve\", v[1]);");
    EXPECT_EQ(Message(*run), c.error);
    EXPECT_EQ(hosts.graphics->Shown, vrArrayString{"Dialog Size: Name=Ann, Width=2.5, Sleeve=4"});
    EXPECT_EQ(run->Var("name").Text, c.name);
    EXPECT_EQ(run->Var("w").Number, c.w);
    EXPECT_EQ(run->macro->FindVariable("v")->Elements[1]->Number, c.v1);
    // Filling the field for v[1] changes only that element: v read as a plain value stays 0.
    EXPECT_EQ(run->Var("v").Number, 0);
  }

  const struct {
    const char* call;
    const char* error;
  } refused[] = {
      {"dialog_box(\"T\", \"Label\")", "dialog_box needs a value after each label"},
      {"dialog_box(\"T\", \"a\", d, \"b\", d, \"c\", d, \"d\", d, \"e\", d, \"f\", d, \"g\", d, \"h\", d, \"i\", d, "
       "\"j\", d, \"k\", d)",
       "dialog_box shows at most 10 fields"},
      {"dialog_box(\"T\", \"a\", 5)", "Variable 5 not found"},
  };
  // Each call is refused before a dialog opens. Eleven label/value pairs exceed the limit of ten,
  // and a literal 5 where a variable belongs is refused by its text.
  for (const auto& c : refused) {
    hosts.graphics->DialogAnswers = {vrArrayString{"1"}};
    EXPECT_EQ(Message(*RunMain(AnsiString(c.call) + ";")), c.error) << c.call;
  }
}

TEST_F(PromptBuiltins, PopUpCountsTheTitleAsEntryZero) {
  const struct {
    int answer;
    double result;
    const char* error;
  } cases[] = {{2, 2, ""}, {0, 0, ""}, {-1, 9, "User Cancelled"}};  // a cancel stops before the assignment
  for (const auto& c : cases) {
    hosts.graphics->Shown.clear();
    hosts.graphics->ListAnswers = {c.answer};
    const auto run = RunMain("d = 9;\nd = pop_up(\"Pick\", \"A\", \"B\");");
    EXPECT_EQ(Message(*run), c.error);
    EXPECT_EQ(run->Var("d").Number, c.result);
    EXPECT_EQ(hosts.graphics->Shown, vrArrayString{"List Pick: Pick, A, B"});
  }
}

TEST_F(PromptBuiltins, PictureDialogsAnswerTheButtonAndTheChoiceAndNoteIt) {
  const struct {
    const char* run;
    AnsiString buttons;
    MacroAutoRunGraphics::PictAnswer answer;
    double result, choice;
    const char* notes;
    const char* error;
  } cases[] = {
      {"run_pict(\"Back\", \"Next\")", "Back, Next", {1, 1}, 1, 1, "old\nStyle: Dress\n", ""},
      {"run_pict(\"Next\")", "Next", {0, 0}, 0, 0, "old\nStyle: Shirt\n", ""},
      // A cancel leaves the notes as they were.
      {"run_pict(\"Next\")", "Next", {-1, 1}, 0, 9, "old\n", "User Cancelled"},
  };
  // An answer is {button, choice}. run_pict returns the button index, and get_pict_result returns
  // the choice: 1 is Dress, 0 is Shirt. The chosen item's name is appended to the notes under its
  // heading. In the cancel case e stays 9 because get_pict_result never runs. The items are
  // emptied after each dialog.
  for (const auto& c : cases) {
    drawing->Notes = "old\n";
    hosts.graphics->Shown.clear();
    hosts.graphics->PictAnswers = {c.answer};
    // Items of two headings wait together for the next dialog.
    const auto run = RunMain(
        "e = 9;\nstart_pict_dialog(\"Style\");\nadd_pict_item(\"Shirt\", \"s.bmp\");\nstart_pict_dialog(\"Style\");\n"
        "add_pict_item(\"Dress\", \"d.bmp\");\nd = " + AnsiString(c.run) + ";\ne = get_pict_result();");
    EXPECT_EQ(Message(*run), c.error) << c.run;
    EXPECT_EQ(hosts.graphics->Shown, vrArrayString{"Pict Style: Shirt, Dress [" + c.buttons + "]"});
    EXPECT_EQ(run->Var("d").Number, c.result);
    EXPECT_EQ(run->Var("e").Number, c.choice);
    EXPECT_EQ(drawing->Notes, c.notes);
    EXPECT_EQ(hosts.graphics->Items.Count(), 0u);
  }
}

TEST_F(PromptBuiltins, PictureInputBindsVariablesAndArrayElements) {
  const struct {
    Answers answer;
    double w, v3;
    const char* notes;
    const char* error;
  } cases[] = {
      {vrArrayString{"30.5", "x"}, 30.5, 2, "old\nWaist: 30.5\n", ""},  // "x" keeps its value
      {std::nullopt, 1.25, 2, "old\n", "User Cancelled"},
  };
  // Shown formats each value to three decimals. The answer "30.5" sets w and adds the note "Waist:
  // 30.5", while "x" leaves v[3] at 2 and adds no note for Hip.
  for (const auto& c : cases) {
    drawing->Notes = "old\n";
    hosts.graphics->Shown.clear();
    hosts.graphics->PictureInputAnswers = {c.answer};
    const auto run = RunMain(
        "w = 1.25;\nv[3] = 2;\nstart_picture_input(\"Measures\");\nadd_picture_input(\"Waist\", w, \"w.bmp\");\n"
        "add_picture_input(\"Hip\", v[3], \"h.bmp\");\nrun_picture_input();");
    EXPECT_EQ(Message(*run), c.error);
    EXPECT_EQ(hosts.graphics->Shown, vrArrayString{"PictureInput Measures: Waist=1.250, Hip=2.000"});
    EXPECT_EQ(run->Var("w").Number, c.w);
    ASSERT_EQ(run->macro->FindVariable("v")->Elements.size(), 4u);
    EXPECT_EQ(run->macro->FindVariable("v")->Elements[3]->Number, c.v3);
    EXPECT_EQ(drawing->Notes, c.notes);
  }
  // An array element beyond the array grows it; a value that names no variable stops.
  const auto grown = RunMain("add_picture_input(\"Hip\", v[5], \"h.bmp\");");
  EXPECT_EQ(grown->error, "");
  EXPECT_EQ(grown->macro->FindVariable("v")->Elements.size(), 6u);
  EXPECT_EQ(Message(*RunMain("add_picture_input(\"Hip\", 5, \"h.bmp\");")), "Variable 5 not found");
}

// In replay, run_pict returns 1 and get_pict_result the recorded style 3 without any dialog. The
// recorded measures 4 and 5 fill w and v[1] in binding order. The second run_picture_input finds
// no row left and stops, after name = "past" has already run. The queued pict answer stays unused.
TEST_F(PromptBuiltins, AReplayAnswersFromTheRecordsAndStopsPastThem) {
  MacroReplayMode = true;
  RecordedMacroStyles = {3};
  RecordedMacroMeasures = {{4, 5}};
  hosts.graphics->PictAnswers = {{0, 0}};
  const auto run = RunMain(
      "start_pict_dialog(\"Style\");\nadd_pict_item(\"Shirt\", \"s.bmp\");\nd = run_pict(\"Next\");\n"
      "e = get_pict_result();\nstart_picture_input(\"M\");\nadd_picture_input(\"Waist\", w, \"w.bmp\");\n"
      "add_picture_input(\"Hip\", v[1], \"h.bmp\");\nrun_picture_input();\nname = \"past\";\nrun_picture_input();");
  EXPECT_EQ(run->Var("d").Number, 1);
  EXPECT_EQ(run->Var("e").Number, 3);
  EXPECT_EQ(run->Var("w").Number, 4);
  EXPECT_EQ(run->macro->FindVariable("v")->Elements[1]->Number, 5);
  EXPECT_EQ(run->Var("name").Text, "past");
  EXPECT_EQ(run->error, "No recorded \"Macro Measure\" row for run_picture_input");
  EXPECT_EQ(hosts.graphics->Shown, vrArrayString{});
  EXPECT_EQ(hosts.graphics->PictAnswers.size(), 1u);  // no dialog was shown
}

// In test mode run_picture_input shows nothing and takes no answer: w stays 2 though "9" is
// queued. The bound items are still cleared.
TEST_F(PromptBuiltins, InTestModeThePictureInputIsConfirmedUnseen) {
  MacroTestMode = true;
  hosts.graphics->PictureInputAnswers = {vrArrayString{"9"}};
  const auto run = RunMain("w = 2;\nadd_picture_input(\"Waist\", w, \"w.bmp\");\nrun_picture_input();");
  EXPECT_EQ(run->error, "");
  EXPECT_EQ(run->Var("w").Number, 2);
  EXPECT_EQ(hosts.graphics->Items.Count(), 0u);
}

// A system host whose user clicks at (2, 3).
class ClickingSystem : public MacroAutoRunSystem {
 public:
  void AskPoint(const AnsiString& prompt, double& x, double& y) override {
    asked = prompt;
    x = 2;
    y = 3;
  }
  AnsiString asked;
};

// prompt's text goes to the run's shown list. prompt_point passes its prompt to the host's
// AskPoint and keeps the clicked point, which getresultx and getresulty read back.
TEST_F(PromptBuiltins, PromptShowsTextAndPromptPointSetsTheResultRegisters) {
  auto system = std::make_shared<ClickingSystem>();
  hosts.system = system;
  const auto run = RunMain("prompt(\"Hello\");\nprompt_point(\"Click\");\nd = getresultx();\ne = getresulty();");
  EXPECT_EQ(run->error, "");
  EXPECT_EQ(run->shown, vrArrayString{"Hello"});
  EXPECT_EQ(system->asked, "Click");
  EXPECT_EQ(run->Var("d").Number, 2);
  EXPECT_EQ(run->Var("e").Number, 3);
}

}  // namespace
