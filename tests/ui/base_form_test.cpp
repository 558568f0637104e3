/*
 * Tests TBaseForm mixed into a QDialog. When a form finishes its design, the translation sections
 * in TranslationTable are applied by control name, and its size and panel layout are restored from
 * ProgramSettings under "Display_" keys. When it is destroyed, that layout is saved again. A
 * second live instance of the same form gets a suffixed name, so it shares the texts but keeps its
 * own layout keys. The fixture points the home and configuration folders at a temporary folder, so
 * these settings are written there and released after each test.
 */
#include "ui/base_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <climits>
#include <memory>

#include "foundation/settings_store.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_test_app.h"
#include "ui/components.h"
#include "ui/translation_table.h"

namespace {

// A small form with one control of each kind the localisation treats apart.
class SampleForm : public QDialog, public TBaseForm {
 public:
  // FinishDesign comes last, after every control has its object name and the form its designed
  // size. The tests expect translations and restored sizes to reach these controls, and
  // DesignWidth to be the 300 set just before.
  explicit SampleForm(const char* name = "InsertForm") : TBaseForm(this, name) {
    setWindowTitle("Insert");
    label = new QLabel("Scale", this);
    label->setObjectName("ScaleLabel");
    combo = new QComboBox(this);
    combo->setObjectName("UnitCombo");
    combo->addItems({"inch", "cm", "mm"});
    radio = new RadioGroup("Where", {"Here", "There"}, this);
    radio->setObjectName("PlaceRadio");
    memo = new QPlainTextEdit("design text", this);
    memo->setObjectName("NoteMemo");
    panel = new Panel(this);
    panel->setObjectName("BottomPanel");
    panel->SetPanelHeight(40);
    panel->SetPanelWidth(200);
    resize(300, 200);
    FinishDesign();
  }
  QLabel* label;
  QComboBox* combo;
  RadioGroup* radio;
  QPlainTextEdit* memo;
  Panel* panel;
};

class BaseForm : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    CreateProgramSettings();
  }
  void TearDown() override {
    TranslationTable.clear();
    ReleaseProgramSettings();
  }
  // Several sections may name the same form; they are applied in the order pushed, so a later text
  // overrides an earlier one.
  static void AddSection(const char* form, std::vector<LabelType> labels) {
    TranslationTable.push_back({form, std::move(labels)});
  }
  static QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }

  // Members initialise in declaration order, so home_ exists before the environment overrides
  // below are built from its path.
  testsupport::ScopedTempDir home_;
  testsupport::ScopedEnv homeEnv_{"HOME", home_.str()};
  testsupport::ScopedEnv documentsEnv_{"XDG_DOCUMENTS_DIR", std::nullopt};
  // With XDG_CONFIG_HOME inside the temporary home, the settings the forms save land there and not
  // in the user's configuration.
  testsupport::ScopedEnv configEnv_{"XDG_CONFIG_HOME", (home_.path() / ".config").string()};
};

// List lines follow their header and are taken by position, not by their number. UnitCombo0,
// UnitCombo7 and UnitCombo2 fill items 0, 1 and 2, and UnitCombo3 and UnitCombo4 fall beyond the
// three items and are dropped. For the memo, the lines after the header become its whole text,
// "eins\nzwei". Names of no control are ignored.
TEST_F(BaseForm, TranslatesCaptionsAndListsByPositionAfterTheirHeader) {
  AddSection("InsertForm", {{"FormCaption", "Einf\xFCgen"},
                            {"ScaleLabel", "Ma\xDF"},
                            {"UnitCombo", "header"},
                            {"UnitCombo0", "Zoll"},
                            {"UnitCombo7", "Zentimeter"},  // the number is not read
                            {"UnitCombo2", "Millimeter"},
                            {"UnitCombo3", "beyond the items"},
                            {"UnitCombo4", "beyond the items"},
                            {"PlaceRadio", "Wo"},
                            {"PlaceRadio0", "Hier"},
                            {"PlaceRadio1", "Dort"},
                            {"PlaceRadio2", "no such item"},
                            {"NoteMemo", "header"},
                            {"NoteMemo1", "eins"},
                            {"NoteMemo2", "zwei"},
                            {"NoSuchControl", "ignored"}});
  SampleForm form;
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Einfügen"));
  EXPECT_EQ(form.label->text(), QString::fromUtf8("Maß"));
  EXPECT_EQ(Items(form.combo), (QStringList{"Zoll", "Zentimeter", "Millimeter"}));
  EXPECT_EQ(form.radio->title(), "Wo");
  EXPECT_EQ(form.radio->ItemText(0), "Hier");
  EXPECT_EQ(form.radio->ItemText(1), "Dort");
  EXPECT_EQ(form.memo->toPlainText(), "eins\nzwei");
}

TEST_F(BaseForm, ListLinesWithoutTheirHeaderChangeNothing) {
  // Two sections for the form apply in order; the later text wins.
  AddSection("InsertForm", {{"UnitCombo0", "Zoll"}, {"ScaleLabel", "first"}});
  AddSection("InsertForm", {{"ScaleLabel", "second"}});
  SampleForm form;
  EXPECT_EQ(Items(form.combo), (QStringList{"inch", "cm", "mm"}));
  EXPECT_EQ(form.label->text(), "second");
}

// While the first form lives, the second is named InsertForm_1 and saves under
// Display_InsertForm_1Width. The first form's key stays empty until the first is destroyed and
// saves its 300.
TEST_F(BaseForm, SecondInstanceTakesTheTextsButKeepsItsOwnLayout) {
  AddSection("InsertForm", {{"ScaleLabel", "Ma\xDF"}});
  auto first = std::make_unique<SampleForm>();
  {
    SampleForm second;
    EXPECT_EQ(second.FormName(), "InsertForm_1");
    EXPECT_EQ(second.label->text(), QString::fromUtf8("Maß"));
    second.resize(333, 222);
  }
  EXPECT_EQ(ProgramSettings->ReadFloat("Display_InsertForm_1Width", 0), 333);
  EXPECT_EQ(ProgramSettings->ReadFloat("Display_InsertFormWidth", 0), 0);
  first.reset();
  EXPECT_EQ(ProgramSettings->ReadFloat("Display_InsertFormWidth", 0), 300);
  // With the first gone, the next form takes the plain name again.
  SampleForm again;
  EXPECT_EQ(again.FormName(), "InsertForm");
}

// A settings file edited by hand may hold any number: beyond the range of int it
// is held to it.
TEST_F(BaseForm, DisplaySettingsBeyondTheRangeOfIntAreHeldToIt) {
  const struct {
    const char* stored;
    int read;
  } cases[] = {{"1e20", INT_MAX}, {"-1e20", INT_MIN}, {"2147483647.9", INT_MAX}, {"-7.9", -7}};
  // Stored text is read as a number and truncated toward zero after clamping: "2147483647.9" gives
  // INT_MAX and "-7.9" gives -7.
  for (const auto& c : cases) {
    ProgramSettings->WriteString("Display_Far", c.stored);
    EXPECT_EQ(ReadDisplaySetting("Far", 5), c.read) << c.stored;
  }
}

TEST_F(BaseForm, RestoresTruncatedLayoutAndSavesPanelsOfAMaximisedForm) {
  ProgramSettings->WriteFloat("Display_InsertFormWidth", 350.9);
  ProgramSettings->WriteFloat("Display_InsertFormBottomPanelHeight", 55);
  ProgramSettings->WriteString("Display_InsertFormHeight", "not a number");
  {
    SampleForm form;
    EXPECT_EQ(form.width(), 350);
    EXPECT_EQ(form.height(), 200);  // a damaged value leaves the designed one
    EXPECT_EQ(form.DesignWidth, 300);
    EXPECT_EQ(form.panel->PanelHeight(), 55);
    form.resize(999, 999);
    form.setWindowState(Qt::WindowMaximized);
    form.panel->SetPanelWidth(123);
  }
  EXPECT_EQ(ProgramSettings->ReadFloat("Display_InsertFormWidth", 0), 350.9);
  EXPECT_EQ(ProgramSettings->ReadFloat("Display_InsertFormBottomPanelWidth", 0), 123);
}

}  // namespace
