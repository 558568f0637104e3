/*
 * Drives the value dialog through the dialog service in the order a command uses it: begin, add
 * rows bound to variables, then run. A callback set up with Answer before DialogRun types into the
 * shown form and presses OK or Escape. Further tests check how Fit lays out rows and buttons, and
 * how a macro queue or a loaded replay fills rows without showing the form. The last test checks
 * that a confirmed run hands the service's recorder one record with the stored values.
 */
#include "ui/dialog_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <string>
#include <vector>

#include "core/command_log.h"
#include "core/macro_input.h"
#include "core/run_yaml.h"
#include "core/system_abstract.h"
#include "foundation/yaml_writer.h"
#include "tests/support/test_env.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/dialog_imp.h"

namespace {

using testsupport::Answer;

// Keeps the dialog records of a recorded run.
class RecordingLog : public CommandLog {
 public:
  // Answering true makes the service send each confirmed dialog here; joining the lines lets a
  // test compare the whole record as one string.
  bool IsRecording() override { return true; }
  void AddDialog(pYamlStringList record) override { records.push_back(record->JoinLines()); }
  std::vector<std::string> records;
};

class ValueDialog : public ::testing::Test {
 protected:
  void TearDown() override {
    // The macro queue and the replay are global, so clearing them keeps leftovers from answering a
    // later test's dialog unseen.
    MacroInputQueue.Clear();
    RunYaml.Unload();
  }
  DialogAbs& Dialogs() { return *DialogService; }
  // Types the texts into the open dialog's edits (nullptr leaves one as shown)
  // and presses OK.
  static void TypeAndConfirm(std::vector<const char*> texts) {
    // The texts go into the edits in the order the rows were added.
    Answer<TDialogForm>([texts](TDialogForm& form) {
      for (std::size_t k = 0; k < texts.size(); ++k)
        if (texts[k]) form.RowEdits[k]->setText(texts[k]);
      QTest::mouseClick(form.OkButton, Qt::LeftButton);
    });
  }

  testsupport::UiSession session_;
};

// Rounding goes half away from zero and drops trailing zeros, so 2 shows "2" and -0.004 shows "0"
// rather than "-0".
TEST(TwoDecimals, ShowsNumbersRoundedHalfAwayFromZero) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {{12.346, "12.35"}, {12.344, "12.34"}, {-0.004, "0"},   {-0.006, "-0.01"},
               {0.005, "0.01"},   {2, "2"},          {-3.125, "-3.13"}, {0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(TwoDecimalText(c.value), c.shown) << c.value;
}

TEST_F(ValueDialog, ANumberTypedWithinOnePartInAThousandKeepsTheExactValue) {
  const struct {
    double bound;
    const char* typed;  // nullptr: OK on the shown text
    double stored;
  } cases[] = {
      {12.346, nullptr, 12.346}, {12.346, "12.34", 12.346}, {12.346, "12.3", 12.3},
      {0, "0.0000001", 1e-7},    {0, "-5", -5},             {4, "not a number", 4},
      {4, " 4.5 ", 4.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "as shown");
    double value = c.bound;
    Dialogs().DialogBegin("Offset");
    Dialogs().DialogAddDouble("Distance", value);
    TypeAndConfirm({c.typed});
    EXPECT_TRUE(Dialogs().DialogRun());
    EXPECT_EQ(value, c.stored);
    // DialogForm is null again once the run ends.
    EXPECT_EQ(DialogForm, nullptr);
  }
}

// "x" does not read, so A keeps 1 while B still takes 7. The text row keeps its blanks as typed.
TEST_F(ValueDialog, ARowThatDoesNotReadLeavesOnlyItselfAndTextRowsTakeTheirEdits) {
  AnsiString name = "old";
  double a = 1, b = 2;
  Dialogs().DialogBegin("Text");
  Dialogs().DialogAddString("Name", name);
  Dialogs().DialogAddDouble("A", a);
  Dialogs().DialogAddDouble("B", b);
  TypeAndConfirm({" new name ", "x", "7"});
  EXPECT_TRUE(Dialogs().DialogRun());
  EXPECT_EQ(name, " new name ");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 7);
}

// With one row, OK sits 32 below the first edit and the form loses 182 from its designed height.
// With ten rows, the buttons and the height stay as designed. The eleventh AddDouble returns
// false, so ten rows is the limit.
TEST_F(ValueDialog, TheButtonsFollowTheLastRowAndTheFormShrinksByAsMuch) {
  TDialogForm one;
  AnsiString text;
  one.AddString("Name", text);
  one.Fit();
  EXPECT_EQ(one.OkButton->y(), one.RowEdits[0]->y() + 32);
  EXPECT_EQ(one.CancelButton->y(), one.OkButton->y());
  EXPECT_EQ(one.height(), one.DesignHeight - 182);
  EXPECT_FALSE(one.RowEdits[1]->isVisibleTo(&one));
  testsupport::SavePicture(one, "value_dialog_one_row.png");

  TDialogForm ten;
  double values[10] = {1, 2.5, 3.333, -4, 0, 12.346, 7, 8, 9, 10};
  for (int k = 0; k < 10; ++k) ten.AddDouble("Value " + std::to_string(k + 1), values[k]);
  double eleventh = 11;
  EXPECT_FALSE(ten.AddDouble("Eleventh", eleventh));
  const QPoint ok = ten.OkButton->pos();
  ten.Fit();
  EXPECT_EQ(ten.OkButton->pos(), ok);
  EXPECT_EQ(ten.height(), ten.DesignHeight);
  // Rows fill the two columns pairwise.
  EXPECT_EQ(ten.RowEdits[1]->pos(), QPoint(137, 26));
  // Row 1 takes the right column at y 26; row 2 starts the next pair 46 lower, back at x 13.
  EXPECT_EQ(ten.RowEdits[2]->pos(), QPoint(13, 72));
  EXPECT_EQ(ten.RowEdits[5]->text(), "12.35");
  testsupport::SavePicture(ten, "value_dialog_ten_rows.png");
}

// The shipped garments' dialogs, in either unit: no label runs into the label
// beside it or past the form's edge, and short labels keep the designed places.
TEST_F(ValueDialog, LongLabelsWidenTheFormInsteadOfRunningIntoTheNextColumn) {
  // Each label gets a unit suffix. Every label must end at least 8 px inside the form, and each
  // left-column label must end more than 4 px before its right-hand neighbour. Each edit must
  // start at its label's x.
  const struct {
    const char* garment;
    std::vector<const char*> labels;
  } garments[] = {
      {"bodice", {"Bust", "Waist", "Back waist length", "Neck", "Shoulder length", "Ease at the bust",
                  "Fabric width"}},
      {"skirt", {"Waist", "Hip", "Waist to hip", "Skirt length", "Ease at the hip", "Fabric width"}},
      {"trousers", {"Waist", "Hip", "Body rise", "Outside leg", "Leg opening", "Fabric width"}},
  };
  for (const auto& g : garments) {
    for (const char* unit : {" (in)", " (cm)"}) {
      SCOPED_TRACE(std::string(g.garment) + unit);
      TDialogForm form;
      std::vector<double> values(g.labels.size(), 91.44);
      for (std::size_t k = 0; k < g.labels.size(); ++k) form.AddDouble(g.labels[k] + std::string(unit), values[k]);
      form.Fit();
      for (int k = 0; k < form.RowCount; ++k) {
        const QRect label = form.RowLabels[k]->geometry();
        EXPECT_LE(label.right(), form.width() - 8) << k;
        if (k % 2 == 0 && k + 1 < form.RowCount) {
          EXPECT_LT(label.right(), form.RowLabels[k + 1]->x() - 4) << k;
        }
        EXPECT_EQ(form.RowEdits[k]->x() - form.RowLabels[k]->x(), 0) << k;
      }
      EXPECT_GE(form.CancelButton->x(), form.RowEdits[1]->x());
      // unit[2] is 'c' only for " (cm)", which picks the file name's suffix.
      testsupport::SavePicture(form, std::string("value_dialog_") + g.garment + (unit[2] == 'c' ? "_cm" : "_in") + ".png");
    }
  }
  // Short labels keep the designed places: the right column's edit at 137 and Cancel at 152.
  TDialogForm plain;
  double a = 1, b = 2;
  plain.AddDouble("Width", a);
  plain.AddDouble("Length", b);
  plain.Fit();
  EXPECT_EQ(plain.RowEdits[1]->pos(), QPoint(137, 26));
  EXPECT_EQ(plain.CancelButton->x(), 152);
}

TEST_F(ValueDialog, QueuedMacroInputsFillTheRowsUnseen) {
  auto forbid = testsupport::ForbidModal();
  double width = 1, height = 2, depth = 3;
  AnsiString label = "keep";
  // Entries are taken in row order: 10 goes to Width and 20 to Height, even though the second
  // entry is a point, whose Y is ignored. ForbidModal fails the test if a form is shown.
  MacroInputQueue.PushBack({.X = 10, .Kind = PassValue});
  MacroInputQueue.PushBack({.X = 20, .Y = 99, .Kind = PassPoint});  // the kind is not read
  Dialogs().DialogBegin("Size");
  Dialogs().DialogAddDouble("Width", width);
  Dialogs().DialogAddDouble("Height", height);
  EXPECT_TRUE(Dialogs().DialogRun());
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 20);
  EXPECT_TRUE(MacroInputQueue.Empty());

  // A queue that runs out leaves the rows after it as they were.
  MacroInputQueue.PushBack({.Text = "from macro", .Kind = PassValue});
  // A text row takes the entry's Text. Depth finds the queue empty and keeps 3.
  Dialogs().DialogBegin("Label");
  Dialogs().DialogAddString("Label", label);
  Dialogs().DialogAddDouble("Depth", depth);
  EXPECT_TRUE(Dialogs().DialogRun());
  EXPECT_EQ(label, "from macro");
  EXPECT_EQ(depth, 3);
}

TEST_F(ValueDialog, AReplayedRunAnswersUnseenWithTheRecordedValues) {
  auto forbid = testsupport::ForbidModal();
  testsupport::ScopedTempDir dir;
  const std::string path = (dir.path() / "run.yaml").string();
  // A replay of one command whose recorded dialog lists each row with its value, label and type.
  // An empty FailureText shows the rows were matched.
  std::ofstream(path) << "- Command: TESTCMD\n  Dialogs:\n  - Type: Dialog\n    Data:\n"
                         "    - Value: abc\n      Lable: Name\n      Type: String\n"
                         "    - Value: 2.5\n      Lable: Size\n      Type: Double\n";
  RunYaml.LoadReplay(path);
  AnsiString name = "old";
  double size = 1;
  Dialogs().DialogBegin("Label");
  Dialogs().DialogAddString("Name", name);
  Dialogs().DialogAddDouble("Size", size);
  EXPECT_TRUE(Dialogs().DialogRun());
  EXPECT_EQ(name, "abc");
  EXPECT_EQ(size, 2.5);
  EXPECT_EQ(RunYaml.FailureText(), "");
}

TEST_F(ValueDialog, ConfirmedAnswersAreRecordedAsStoredAndCancelRecordsNothing) {
  auto* log = new RecordingLog;
  // After reset the recorder holds the log, and the test reads records through the raw pointer.
  SystemObject->Recorder.reset(log);
  AnsiString name = "Front";
  double distance = 12.346;

  Dialogs().DialogBegin("Offset");
  Dialogs().DialogAddString("Name", name);
  Dialogs().DialogAddDouble("Distance", distance);
  // Escape cancels, so both variables keep their old values despite the edited text, and nothing
  // is recorded.
  Answer<TDialogForm>([](TDialogForm& form) {
    form.RowEdits[0]->setText("Back");
    form.RowEdits[1]->setText("99");
    QTest::keyClick(&form, Qt::Key_Escape);
  });
  EXPECT_FALSE(Dialogs().DialogRun());
  EXPECT_EQ(name, "Front");
  EXPECT_EQ(distance, 12.346);
  EXPECT_TRUE(log->records.empty());

  Dialogs().DialogBegin("Offset");
  Dialogs().DialogAddString("Name", name);
  Dialogs().DialogAddDouble("Distance", distance);
  // "12.34" is within a thousandth of 12.346, so the stored and recorded value stays 12.346.
  TypeAndConfirm({"Back", "12.34"});
  EXPECT_TRUE(Dialogs().DialogRun());
  ASSERT_EQ(log->records.size(), 1u);
  // The kept value, not the rounded text shown, so that a replay repeats it.
  EXPECT_EQ(log->records[0],
            "Type: Dialog\nData: \n- Value: Back\n  Lable: Name\n  Type: String\n"
            "- Value: 12.346\n  Lable: Distance\n  Type: Double\n");
}

}  // namespace
