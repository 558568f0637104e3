/*
 * Tests how language files are read into the program's translations and how the text dump writes
 * them back out. ReadLanguageSections is first fed lines through LinesOf and RecordingTargets, so
 * that each section's effect on palettes, messages, hints, menus and the form table can be checked
 * on its own. The TranslatedWindow tests then write real files and apply them to the running main
 * window. The remaining tests cover the dump's section order, a round trip of a dump read back as
 * a language file, DumpForm's listing of one form, and the dump file written through the command
 * hook. The palettes and TranslationTable are shared globals, so each test clears them on entry or
 * exit.
 */
#include "ui/language_file.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "core/t_function.h"
#include "core/text_dump.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/about_box.h"
#include "ui/components.h"
#include "ui/main_window.h"
#include "ui/text_dump.h"
#include "ui/translation_table.h"
#include "ui/window_language.h"

namespace {

// The palettes and the form table are the program's globals: each test starts and
// ends with them empty.
struct CleanTranslations {
  // Clearing on both construction and destruction means a test neither sees what an earlier test
  // left nor leaves its own translations behind.
  CleanTranslations() { Clear(); }
  ~CleanTranslations() { Clear(); }
  // Empties every palette that AllPalettes returns, then the form table.
  static void Clear() {
    for (CommandPalette* palette : AllPalettes()) palette->Clear();
    TranslationTable.clear();
  }
};

// Lines of a language file, split as the file reader splits them.
LanguageLineSource LinesOf(const std::string& text, std::vector<std::string>& storage) {
  // Splits only on '\n', so a carriage return before it stays in the line and reaches
  // ReadLanguageLine. The caller's storage is captured by reference and must outlive the returned
  // source.
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) storage.push_back(line);
  // The lambda is not mutable, so it advances through this shared counter instead of a captured
  // value.
  auto index = std::make_shared<std::size_t>(0);
  // Returns false only once every stored line has been served. A line that does not parse still
  // returns true, with an empty key and value, so blank lines count as lines.
  return [&storage, index](AnsiString& key, AnsiString& value) {
    if (*index >= storage.size()) return false;
    const std::string path = "";
    // The grammar lives in ReadLanguageLine; feed it through a memory file.
    std::FILE* file = fmemopen(storage[*index].data(), storage[*index].size(), "r");
    // The counter moves before the read, so a line that fails is consumed rather than retried.
    ++*index;
    AnsiString k, v;
    // If fmemopen returned null or ReadLanguageLine fails, both outputs are set to empty strings
    // below.
    const bool read = file && ReadLanguageLine(file, k, v);
    if (file) std::fclose(file);
    key = read ? k : AnsiString();
    value = read ? v : AnsiString();
    return true;
  };
}

// Records each hint and menu caption as "name=text" in call order. Message translations land in
// the PromptLang of its own messages function.
struct RecordingTargets : LanguageTargets {
  TFunction messages{"PromptList"};
  std::vector<std::string> hints, menus;
  TFunction* GeneralMessages() override { return &messages; }
  void SetHint(const AnsiString& name, const AnsiString& hint) override { hints.push_back(name + "=" + hint); }
  void SetMenuCaption(const AnsiString& name, const AnsiString& caption) override {
    menus.push_back(name + "=" + caption);
  }
};

// The input exercises each section kind. Lines before a section header, or inside a section but
// before Begin, are ignored. The unknown command NOSUCH takes its FuncName with it. A three-colon
// line is expected to give the key "Angle:" and the value "Winkel:". The form section keeps its
// blank line, and the menu section is never closed.
TEST(LanguageSections, TranslateCommandsMessagesHintsMenusAndForms) {
  CleanTranslations clean;
  TFunction& rotate = BasicFunctions.Add({.name = "ROTATE", .startPrompt = "Pick centre",
                                          .prompts = {"Angle:", "Again", "Again", " padded"}});
  TFunction& line = TarvinFunctions.Add({.name = "LINE", .prompts = {"First point"}});
  TFunction& expert = ExpertFunctions.Add({.name = "GRADE", .prompts = {"Grade"}});
  RecordingTargets targets;
  targets.messages.Prompts = {"Command :", "  Layer  ", "Other"};

  std::vector<std::string> storage;
  ReadLanguageSections(LinesOf("FuncName::before any section\n"
                               "BeingBasicPrompt\n"
                               "FuncName::ignored before Begin\n"
                               "Begin::ROTATE\n"
                               "FuncName::DREHEN\n"
                               "StartPrompt::Mitte w\xe4hlen\n"
                               "Angle:::Winkel:\n"
                               "Again::Nochmal\n"
                               " padded :: never matched\n"
                               "End::ROTATE\n"
                               "Begin::NOSUCH\n"
                               "FuncName::LOST\n"
                               "EndBasicPrompt\n"
                               "BeingHomePrompt\n"
                               "Begin::LINE\n"
                               "First point::Erster Punkt\n"
                               "EndHomePrompt\n"
                               "BeingDialog\n"
                               "Begin::GRADE\n"
                               "EndDialog\n"
                               "BeingPrompt\n"
                               "Command :::Befehl :\n"
                               "Layer::Ebene\n"
                               "EndPrompt\n"
                               "BeginButtonHints\n"
                               "ZoomButton::Vergr\xf6\xdf" "ern\n"
                               "EndButtonHints\n"
                               "StartForm::TLayerForms\n"
                               "FormCaption::Ebenen\n"
                               "\n"
                               "OKButton::Gut\n"
                               "EndForm\n"
                               "BeginMenu\n"
                               "pFile::&Datei\n"
                               "\n",
                               storage),
                       targets);

  EXPECT_EQ(rotate.NameLang, "DREHEN");
  EXPECT_EQ(rotate.StartPrompt, "Mitte w\xe4hlen");
  // The English prompts stay as they were; translations go only into the parallel PromptLang.
  EXPECT_EQ(rotate.Prompts, (std::vector<AnsiString>{"Angle:", "Again", "Again", " padded"}));
  // Both "Again" prompts take the one translation. " padded" keeps its English text, because the
  // line's key, once trimmed, no longer equals the prompt with its leading blank.
  EXPECT_EQ(rotate.PromptLang, (std::vector<AnsiString>{"Winkel:", "Nochmal", "Nochmal", " padded"}));
  EXPECT_EQ(line.PromptLang, std::vector<AnsiString>{"Erster Punkt"});
  // The skipped section and the unknown command change nothing; the grading palette
  // was never in a section.
  EXPECT_TRUE(expert.PromptLang.empty());
  EXPECT_EQ(expert.NameLang, "");
  // Unlike the command prompt above, the message "  Layer  " is matched by the key "Layer".
  // "Other" has no line, so it keeps its English text.
  EXPECT_EQ(targets.messages.PromptLang, (std::vector<AnsiString>{"Befehl :", "Ebene", "Other"}));
  EXPECT_EQ(targets.hints, std::vector<std::string>{"ZoomButton=Vergr\xf6\xdf" "ern"});
  // The file ends inside the menu section: what came is applied, blank line included.
  EXPECT_EQ(targets.menus, (std::vector<std::string>{"pFile=&Datei", "="}));
  ASSERT_EQ(TranslationTable.size(), 1u);
  EXPECT_EQ(TranslationTable[0].FormName, "TLayerForms");
  ASSERT_EQ(TranslationTable[0].Labels.size(), 3u);
  // The blank line is stored as a label with an empty key, so the form holds three labels: the
  // caption, the blank line and the button.
  EXPECT_EQ(TranslationTable[0].Labels[1].Key, "");
  EXPECT_EQ(TranslationTable[0].Labels[2].Text, "Gut");
}

// Runs twice on the same command: once with an empty file, and once with lines that sit outside
// any section. Neither run fills PromptLang, not even with English copies.
TEST(LanguageSections, EmptyOrOutsideLinesLeaveEverythingInEnglish) {
  CleanTranslations clean;
  TFunction& rotate = BasicFunctions.Add({.name = "ROTATE", .prompts = {"Angle"}});
  for (const char* text : {"", "Begin::ROTATE\nFuncName::DREHEN\nAngle::Winkel\n"}) {
    RecordingTargets targets;
    targets.messages.Prompts = {"Command :"};
    std::vector<std::string> storage;
    ReadLanguageSections(LinesOf(text, storage), targets);
    EXPECT_EQ(rotate.NameLang, "");
    EXPECT_TRUE(rotate.PromptLang.empty());
    EXPECT_TRUE(targets.messages.PromptLang.empty());
  }
  EXPECT_TRUE(TranslationTable.empty());
}

// A language file applied to the running program's main window.
class TranslatedWindow : public ::testing::Test {
 protected:
  // Writes in binary mode so that "\r\n" endings reach the reader unchanged, then applies the file
  // with targets bound to the session's main window.
  void Apply(const std::string& text) {
    const std::string path = dir_.str() + "/trans.lan";
    std::ofstream(path, std::ios::binary) << text;
    WindowLanguageTargets targets(&session_.Form());
    ReadLanguageFileAt(path, targets);
  }
  // Clears the global form table so that form texts read in one test do not reach forms built by
  // later tests.
  ~TranslatedWindow() override { TranslationTable.clear(); }

  testsupport::UiSession session_;
  testsupport::ScopedTempDir dir_;
};

TEST_F(TranslatedWindow, MenusHintsPromptsAndCommandNamesTakeTheirTranslations) {
  TForm1& form = session_.Form();
  QMenuBar* bar = form.menuBar();
  ASSERT_FALSE(bar->actions().isEmpty());
  QMenu* first = bar->actions().front()->menu();
  ASSERT_NE(first, nullptr);
  // The menu's object name is the key the menu section uses.
  const QString firstName = first->objectName();
  // An item inside the first menu, to show that naming the submenu alone leaves it be.
  QAction* inner = nullptr;
  for (QAction* a : first->actions())
    if (!a->isSeparator() && !a->menu() && !a->objectName().isEmpty()) inner = inner ? inner : a;
  ASSERT_NE(inner, nullptr);
  const QString innerCaption = inner->text();
  form.PromptList.Prompts = {"Command :"};
  // The hint section looks widgets up by object name, so the combo needs one.
  form.LayerCombo->setObjectName("LayerCombo");

  // The lines end in CR LF; the exact texts expected below show that the reader drops the carriage
  // return.
  Apply("BeingBasicPrompt\r\nBegin::TESTCMD\r\nFuncName::PROBE\r\nEnd::TESTCMD\r\nEndBasicPrompt\r\n"
        "BeingPrompt\r\nCommand :::Befehl :\r\nEndPrompt\r\n"
        "BeginButtonHints\r\nLayerCombo::Ebene\r\nEndButtonHints\r\n"
        "BeginMenu\r\n" + firstName.toStdString() + "::&Erstes\r\nEndMenu\r\n"
        "StartForm::ABOUT\r\nFormCaption::\xdc" "ber\r\nAboutOkButton::Gut\r\nEndForm\r\n");

  EXPECT_EQ(first->title(), "&Erstes");
  EXPECT_EQ(inner->text(), innerCaption);
  EXPECT_EQ(form.LayerCombo->toolTip(), "Ebene");
  // Translate maps the English message to its translation from the prompt section.
  EXPECT_EQ(SystemObject->Translate("Command :"), "Befehl :");
  // The translated name runs the command.
  EXPECT_EQ(session_.TestCommand->NameLang, "PROBE");
  EXPECT_EQ(SystemObject->FindCommand("PROBE"), session_.TestCommand);
  // A form built after the reading takes its texts.
  TABOUT about;
  // The file holds a single non-ASCII byte, and the title is expected as the two-byte UTF-8 form
  // written here. The reader therefore converts 8-bit file text rather than reading it as UTF-8.
  EXPECT_EQ(about.windowTitle(), QString::fromUtf8("\xc3\x9c" "ber"));
  EXPECT_EQ(about.AboutOkButton->text(), "Gut");
  // The pause lets the window repaint before its picture is saved to the test output.
  QTest::qWait(50);
  EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(TestOutputPath("main_window_translated.png"))));
}

// Splits on CR LF. Any text after the last CR LF is dropped, and the check below reports it. An
// empty dump gives no lines and passes.
std::vector<std::string> DumpLines(const std::string& dump) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = dump.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(dump.substr(start, end - start));
  EXPECT_EQ(start, dump.size()) << "every line ends in CR LF";
  return lines;
}

// Returns the index of the first equal line, or npos if none.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  return std::string::npos;
}

TEST_F(TranslatedWindow, DumpWritesEverySectionInOrderAndReadsBackTheSame) {
  TForm1& form = session_.Form();
  TFunction* probe = session_.TestCommand;
  probe->SetLines({"The angle is %f degrees", "Second"});
  // The six expected lines below have no StartPrompt line, so a start prompt of "*" is left out of
  // the dump.
  probe->StartPrompt = "*";
  probe->DonePrompt = "Finished";
  form.PromptList.Prompts = {"Command :"};

  const std::vector<std::string> lines = DumpLines(TextDumpOf(&form));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "BeingBasicPrompt");
  std::size_t last = 0;
  // Each header must exist and come at or after the one before, so this list fixes the dump's
  // order. The "Being" spelling is the one the files use.
  for (const char* section : {"BeingBasicPrompt", "EndBasicPrompt", "BeingHomePrompt", "EndHomePrompt",
                              "BeingExpertPrompt", "EndExpertPrompt", "BeingMarkerPrompt", "EndMarkerPrompt",
                              "BeingPrompt", "EndPrompt", "BeingDialog", "EndDialog", "BeginButtonHints",
                              "EndButtonHints", "BeginMenu", "EndMenu", "StartForm::ABOUT",
                              "StartForm::Form1"}) {
    const std::size_t at = IndexOf(lines, section);
    ASSERT_NE(at, std::string::npos) << section;
    EXPECT_GE(at, last) << section;
    last = at;
  }
  const std::size_t begin = IndexOf(lines, "Begin::TESTCMD");
  ASSERT_NE(begin, std::string::npos);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(begin),
                                     lines.begin() + static_cast<long>(begin) + 6),
            (std::vector<std::string>{"Begin::TESTCMD", "FuncName::TESTCMD",
                                      "The angle is %f degrees::The angle is %f degrees", "Second::Second",
                                      "DonePrompt::Finished", "End::TESTCMD"}));
  EXPECT_NE(IndexOf(lines, "Command :::Command :"), std::string::npos);
  EXPECT_EQ(IndexOf(lines, "-::-"), std::string::npos) << "separators are left out";
  // The font list writes only its header.
  const std::size_t font = IndexOf(lines, "FontCombo::FontCombo");
  ASSERT_NE(font, std::string::npos);
  // rfind with position 0 tests whether the line starts with "FontCombo"; no numbered item lines
  // may follow the header.
  EXPECT_NE(lines[font + 1].rfind("FontCombo", 0), 0u);

  // Read back as a language file and dumped again: the same lines.
  const std::string path = dir_.str() + "/trans.lan";
  // Each dumped line maps a text to itself, so the dump doubles as a language file that changes
  // nothing visible.
  std::ofstream(path, std::ios::binary) << TextDumpOf(&form);
  WindowLanguageTargets targets(&form);
  ReadLanguageFileAt(path, targets);
  const std::vector<std::string> again = DumpLines(TextDumpOf(&form));
  EXPECT_EQ(again.size(), lines.size());
  // Apart from the blanks the reader trims around keys and values.
  const auto trimmed = [](const std::string& line) {
    const std::size_t split = line.find("::");
    if (split == std::string::npos) return std::string(TrimText(line));
    return TrimText(line.substr(0, split)) + "::" + TrimText(line.substr(split + 2));
  };
  for (std::size_t i = 0; i < std::min(lines.size(), again.size()); ++i) {
    ASSERT_EQ(trimmed(again[i]), trimmed(lines[i])) << "line " << i;
  }
}

// After translation the dump still writes the command's English name and prompts. Menu captions,
// however, are taken from the widgets, so they show the translated text.
TEST_F(TranslatedWindow, DumpKeepsCommandsInEnglishAndShowsTranslatedCaptions) {
  TForm1& form = session_.Form();
  session_.TestCommand->SetLines({"Pick"});
  QMenu* first = form.menuBar()->actions().front()->menu();
  const std::string firstName = first->objectName().toStdString();
  Apply("BeingBasicPrompt\nBegin::TESTCMD\nFuncName::PROBE\nPick::W\xe4hle\nEndBasicPrompt\n"
        "BeginMenu\n" + firstName + "::&Erstes\nEndMenu\n");
  const std::vector<std::string> lines = DumpLines(TextDumpOf(&form));
  EXPECT_NE(IndexOf(lines, "FuncName::TESTCMD"), std::string::npos);
  EXPECT_NE(IndexOf(lines, "Pick::Pick"), std::string::npos);
  EXPECT_NE(IndexOf(lines, firstName + "::&Erstes"), std::string::npos);
}

// The expected lines show the layout: the form's name and title first, then the radio group's
// title followed by one line per item, numbered from 0 after the group's name. Each combo gets a
// "name::name" header before its items, while DimFontCombo, whose name ends in FontCombo, gets the
// header alone. The children belong to the form through their Qt parent.
TEST(TextDumpForm, ListsRadioItemsComboItemsAndTabsByNumber) {
  testsupport::UiSession session;
  QWidget form;
  form.setObjectName("TProbeForm");
  form.setWindowTitle("Probe");
  auto* units = new RadioGroup("Units", {"Inches", "Centimetres"}, &form);
  units->setObjectName("UnitsGroup");
  auto* sizes = new QComboBox(&form);
  sizes->setObjectName("SizeCombo");
  sizes->addItems({"S", "M"});
  auto* fonts = new QComboBox(&form);
  fonts->setObjectName("DimFontCombo");
  fonts->addItems({"Arial"});
  std::string out;
  DumpForm(&form, out);
  EXPECT_EQ(DumpLines(out), (std::vector<std::string>{"StartForm::TProbeForm", "FormCaption::Probe",
                                                       "UnitsGroup::Units", "UnitsGroup0::Inches",
                                                       "UnitsGroup1::Centimetres", "SizeCombo::SizeCombo",
                                                       "SizeCombo0::S", "SizeCombo1::M",
                                                       "DimFontCombo::DimFontCombo", "EndForm"}));
}

TEST(TextDumpFile, IsWrittenThroughTheCommandHookAndAFailureIsReported) {
  testsupport::UiSession session;
  // The UI session is expected to have installed the hook.
  ASSERT_TRUE(TextDumpHook);
  WriteTextDump();
  const std::string first = ReadTextFile(TextDumpPath());
  ASSERT_EQ(first.rfind("BeingBasicPrompt\r\n", 0), 0u);
  WriteTextDump();
  EXPECT_EQ(ReadTextFile(TextDumpPath()), first) << "two runs give the same file";

  // A dump that cannot be written says so and leaves the old file.
  testsupport::FakeDialogs dialogs;
  // The real service is restored before any ASSERT, so a failing assertion cannot leave the fake
  // in place.
  DialogAbs* real = DialogService;
  DialogService = &dialogs;
  const std::string path = TextDumpPath();
  std::filesystem::remove(path);
  // Opening a directory for writing fails, which forces the dump's error path.
  std::filesystem::create_directory(path);  // a folder where the file should be
  WriteTextDump();
  DialogService = real;
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].find("DumpText.txt"), std::string::npos) << dialogs.shown[0];
  std::filesystem::remove(path);
}

}  // namespace
