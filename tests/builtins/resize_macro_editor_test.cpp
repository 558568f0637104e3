#include "builtins/resize_macro_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"

using testsupport::ScopedCurrentDrawing;

namespace {

// The program's services, a drawing, an empty option list and a project folder.
class ResizeMacroEditorTest : public ::testing::Test {
 protected:
  ResizeMacroEditorTest() {
    MacroResizeInfo.Clear();
    services.system.MacroInfoDialog.StartFolder = dir.str();
    services.system.SetFileName("/patterns/coat.ves");
    // Layers "Front" (0), "Back" (1), "Sleeves" (2), "Front" (3) and "Trims" (5).
    for (auto [layer, name] : {std::pair{0, "Front"}, {1, "Back"}, {2, "Sleeves"}, {3, "Front"}, {5, "Trims"}})
      drawing->Layer(layer).name = name;
    AddNamed("Bodice", 0);
    AddNamed("Facing", 0);
    AddNamed("Entire Layer", 0);
    AddNamed("Bodice", 0);
    AddNamed("", 0);
    AddNamed("Back", 1);
    AddNamed("Sleeve", 2);
    AddNamed("Cuff", 2);
    AddNamed("Other front", 3);
    AddNamed("Bow", 5);
  }
  ~ResizeMacroEditorTest() override { MacroResizeInfo.Clear(); }

  void AddNamed(const char* name, int layer) {
    ObjectClass* object = testsupport::AddOutline(*drawing, "LO", {{0, 0}, {1, 1}});
    object->SetName(name);
    object->layer = layer;
  }

  // The options as "title|layer|object name" in list order.
  static std::vector<std::string> Options() {
    std::vector<std::string> out;
    for (const MacroResizeDataType* o : MacroResizeInfo.Options)
      out.push_back(o->Title + "|" + std::to_string(o->Layer) + "|" + o->ObjectName);
    return out;
  }

  // Adds the used layer of that name and its "Entire Layer" option.
  static void UseLayer(ResizeMacroEditor& editor, const char* name, bool wholeLayer = true) {
    const auto& items = editor.NotUsedLayers.Items;
    const auto found = std::find(items.begin(), items.end(), name);
    ASSERT_NE(found, items.end()) << name;
    editor.NotUsedLayersClick(static_cast<int>(found - items.begin()));
    editor.NotUsedLayersDblClick();
    if (wholeLayer) AddItem(editor, ResizeMacroEditor::kEntireLayer);
  }

  static void AddItem(ResizeMacroEditor& editor, const char* entry) {
    const auto& items = editor.NameList.Items;
    const auto found = std::find(items.begin(), items.end(), entry);
    ASSERT_NE(found, items.end()) << entry;
    editor.NameListClick(static_cast<int>(found - items.begin()));
    editor.NameListDblClick();
  }

  testsupport::CoreServices services;
  testsupport::ScopedTempDir dir;
  ScopedCurrentDrawing drawing;
};

TEST_F(ResizeMacroEditorTest, ConstructionListsLayersWithObjectsAndMakesTheProjectPath) {
  ResizeMacroEditor editor;
  // Two layers named "Front" are both listed; empty layers are not.
  EXPECT_EQ(editor.NotUsedLayers.Items, (std::vector<AnsiString>{"Front", "Back", "Sleeves", "Front", "Trims"}));
  EXPECT_EQ(editor.ProjectPath, dir.str() + "/coat.mif");
  EXPECT_TRUE(editor.Modified);
  EXPECT_FALSE(editor.Enabled.Save);
  EXPECT_FALSE(editor.Enabled.Ok);
}

TEST_F(ResizeMacroEditorTest, EnablingFollowsTheResizeChoiceAndTheSelections) {
  ResizeMacroEditor editor;
  const struct {
    int resize;
    bool horizontal;
    bool vertical;
  } cases[] = {{0, false, false}, {1, true, false}, {2, true, true},
               {3, true, false},  {4, false, true}, {5, true, true}};
  for (const auto& c : cases) {
    editor.SetResizeIndex(c.resize);
    EXPECT_EQ(editor.Enabled.Horizontal, c.horizontal) << c.resize;
    EXPECT_EQ(editor.Enabled.Vertical, c.vertical) << c.resize;
    EXPECT_TRUE(editor.Enabled.Save);
  }
  editor.SetHorzPictureText("/p/width");
  EXPECT_TRUE(editor.Enabled.HorzClear);
  editor.SetResizeIndex(4);
  EXPECT_FALSE(editor.Enabled.HorzClear);

  // OK needs two layers with whole-layer options, or two object names.
  UseLayer(editor, "Front");
  EXPECT_FALSE(editor.Enabled.Ok);
  AddItem(editor, "Bodice");
  EXPECT_FALSE(editor.Enabled.Ok);
  AddItem(editor, "Facing");
  EXPECT_TRUE(editor.Enabled.Ok);

  // Item moves: the first two entries never move up; the last never down.
  const struct {
    int row;
    bool up;
    bool down;
  } moves[] = {{0, false, true}, {1, false, true}, {2, true, false}};
  for (const auto& m : moves) {
    editor.ItemListClick(m.row);
    EXPECT_EQ(editor.Enabled.MoveItemUp, m.up) << m.row;
    EXPECT_EQ(editor.Enabled.MoveItemDown, m.down) << m.row;
    EXPECT_TRUE(editor.Enabled.OptionEdits);
  }
  editor.ItemListClick(-1);
  EXPECT_FALSE(editor.Enabled.OptionEdits);
  EXPECT_FALSE(editor.Enabled.RemoveItem);
}

TEST_F(ResizeMacroEditorTest, WholeLayerOptionsFollowTheUsedLayersOrder) {
  ResizeMacroEditor editor;
  UseLayer(editor, "Back");
  UseLayer(editor, "Sleeves", false);  // no option yet
  UseLayer(editor, "Trims");
  // The third used layer's option goes right after the first layer's.
  EXPECT_EQ(Options(), (std::vector<std::string>{"Back|1|", "Trims|5|"}));
  editor.UsedLayersClick(1);
  AddItem(editor, ResizeMacroEditor::kEntireLayer);
  EXPECT_EQ(Options(), (std::vector<std::string>{"Back|1|", "Sleeves|2|", "Trims|5|"}));
  // The tree shows the title and the whole-layer options.
  editor.SetHeaderText("Coat");
  EXPECT_EQ(editor.Tree.size(), 4u);
  EXPECT_EQ(editor.Tree[0], (ResizeMacroEditor::TreeNode{"Coat", 0}));

  // Moving a used layer moves its whole-layer option with it.
  editor.UsedLayersClick(2);
  editor.MoveLayerUpButtonClick();
  EXPECT_EQ(editor.UsedLayers.Items, (std::vector<AnsiString>{"Back", "Trims", "Sleeves"}));
  EXPECT_EQ(Options(), (std::vector<std::string>{"Back|1|", "Trims|5|", "Sleeves|2|"}));
  editor.UsedLayersClick(0);
  editor.MoveLayerDownButtonClick();
  EXPECT_EQ(Options(), (std::vector<std::string>{"Trims|5|", "Back|1|", "Sleeves|2|"}));
}

TEST_F(ResizeMacroEditorTest, ObjectOptionsAndTheirRemoval) {
  ResizeMacroEditor editor;
  UseLayer(editor, "Front");
  // Only layer 0 (the first "Front"), each name once; an object named "Entire
  // Layer" is not offered once the layer has its whole-layer option.
  EXPECT_EQ(editor.NameList.Items, (std::vector<AnsiString>{"Bodice", "Facing"}));
  AddItem(editor, "Facing");
  AddItem(editor, "Bodice");
  EXPECT_EQ(editor.ItemList.Items, (std::vector<AnsiString>{"Entire Layer", "Facing", "Bodice"}));
  EXPECT_EQ(editor.ItemList.Selected, 2);
  EXPECT_EQ(editor.TitleText, "Bodice");

  // Titles and pictures typed into the edits go to the selected option.
  editor.SetTitleText("Bodice \"B\"");
  editor.SetOptionPictureText("/p/bodice.jpg");
  EXPECT_EQ(MacroResizeInfo.Options.Last()->Title, "Bodice \"B\"");
  EXPECT_EQ(MacroResizeInfo.Options.Last()->OptionPict, "/p/bodice.jpg");

  // The whole-layer entry may move down below an object option.
  editor.ItemListClick(0);
  editor.MoveItemDownButtonClick();
  EXPECT_EQ(Options(), (std::vector<std::string>{"Facing|0|Facing", "Front|0|", "Bodice \"B\"|0|Bodice"}));

  // Removing "Entire Layer" removes the layer's object options; it is offered again.
  editor.ItemListClick(1);
  ASSERT_EQ(editor.ItemList.SelectedText(), "Entire Layer");
  editor.ItemListDblClick();
  EXPECT_TRUE(Options().empty());
  EXPECT_EQ(editor.NameList.Items, (std::vector<AnsiString>{"Entire Layer"}));

  // Removing the used layer offers it again.
  AddItem(editor, ResizeMacroEditor::kEntireLayer);
  editor.UsedLayersDblClick();
  EXPECT_TRUE(Options().empty());
  EXPECT_EQ(editor.NotUsedLayers.Items.size(), 5u);
}

TEST_F(ResizeMacroEditorTest, ProjectFileSaveLoadOkAndCancel) {
  {
    ResizeMacroEditor editor;
    editor.SetHeaderText("Coat <&>");
    editor.SetResizeIndex(kResizeBoth);
    editor.SetAlignChecked(true);
    UseLayer(editor, "Back");
    UseLayer(editor, "Sleeves");
    AddItem(editor, "Cuff");
    // Cancel writes nothing and keeps the options.
    editor.CancelButtonClick();
    EXPECT_FALSE(editor.Modified);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "coat.mif"));
  EXPECT_EQ(Options().size(), 3u);
  {
    ResizeMacroEditor editor;
    EXPECT_TRUE(editor.UsedLayers.Items.empty());  // left-over options show no used layer
    editor.SetHeaderText("Coat <&>");
    editor.SetResizeIndex(kResizeBoth);
    editor.SetAlignChecked(true);
    editor.OkButtonClick();  // modified: saves, then empties the options
  }
  EXPECT_TRUE(Options().empty());
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "coat.mif"));

  // A new editor loads the drawing's own project when it is shown.
  ResizeMacroEditor editor;
  editor.FormShow();
  EXPECT_FALSE(editor.Modified);
  EXPECT_EQ(editor.HeaderText, "Coat <&>");
  EXPECT_EQ(editor.ResizeIndex, kResizeBoth);
  EXPECT_TRUE(editor.AlignChecked);
  EXPECT_EQ(Options(), (std::vector<std::string>{"Back|1|", "Sleeves|2|", "Cuff|2|Cuff"}));
  EXPECT_EQ(editor.UsedLayers.Items, (std::vector<AnsiString>{"Back", "Sleeves"}));

  // Load MIF of another file; Save MIF still writes the drawing's own project.
  const std::string other = (dir.path() / "other.mif").string();
  testsupport::WriteFileBytes(other, "<Header>Other</Header>\r\n<Item>\r\n<Title>T</Title>\r\n<Layer>5</Layer>\r\n"
                                     "<ObjectName></ObjectName>\r\n</Item>\r\n");
  services.dialogs.fileAnswers = {other};
  editor.LoadButtonClick();
  EXPECT_EQ(Options(), (std::vector<std::string>{"T|5|"}));
  ASSERT_TRUE(editor.SaveButtonClick());
  EXPECT_NE(testsupport::ReadFileBytes(dir.path() / "coat.mif").find("<Header>Other</Header>"), std::string::npos);

  // A bad file is reported and changes nothing.
  testsupport::WriteFileBytes(other, "<Header>Bad</Header><Item><Layer>24</Layer></Item>");
  services.dialogs.fileAnswers = {other};
  editor.LoadButtonClick();
  EXPECT_EQ(editor.HeaderText, "Other");
  EXPECT_EQ(Options(), (std::vector<std::string>{"T|5|"}));
  ASSERT_FALSE(services.dialogs.shown.empty());
  EXPECT_EQ(services.dialogs.shown.back(), "Error Bad project file " + other + ": Layer \"24\"");

  // A project that cannot be written is reported.
  editor.ProjectPath = (dir.path() / "missing" / "coat.mif").string();
  EXPECT_FALSE(editor.SaveButtonClick());
  EXPECT_EQ(services.dialogs.shown.back(),
            "Error Can not write to file " + editor.ProjectPath + " (No such file or directory)");
}

TEST_F(ResizeMacroEditorTest, CreateWritesTheMacroAndCopiesThePicturesThatExist) {
  const std::filesystem::path pictures = dir.path() / "pictures";
  const std::filesystem::path out = dir.path() / "out";
  std::filesystem::create_directories(pictures);
  std::filesystem::create_directories(out);
  testsupport::WriteFileBytes(pictures / "width.jpg", "w");
  testsupport::WriteFileBytes(pictures / "back.bmp", "b");

  ResizeMacroEditor editor;
  editor.SetResizeIndex(kResizeDisproportional);
  editor.SetHorzPictureText((pictures / "width").string());
  editor.SetVertPictureText((pictures / "missing").string());
  UseLayer(editor, "Back");
  editor.SetOptionPictureText((pictures / "back.bmp").string());
  UseLayer(editor, "Trims");
  editor.SetOptionPictureText((out / "coat.mac").string());  // the macro itself: never copied over

  const std::string macro = (out / "coat.mac").string();
  services.dialogs.fileAnswers = {macro};
  editor.CreateClick();
  const std::string text = testsupport::ReadFileBytes(macro);
  EXPECT_NE(text.find("  add_pict_item(\"Back\", \"back.bmp\");"), std::string::npos);
  EXPECT_NE(text.find("      add_picture_input(\"\", x_scale, \"width\");"), std::string::npos);
  EXPECT_EQ(testsupport::ReadFileBytes(out / "width.jpg"), "w");
  EXPECT_EQ(testsupport::ReadFileBytes(out / "back.bmp"), "b");
  EXPECT_FALSE(std::filesystem::exists(out / "missing.jpg"));
  EXPECT_EQ(MacroResizeInfo.ResizeType, kResizeDisproportional);

  // Creating again beside the same pictures copies nothing and reports nothing.
  services.dialogs.shown.clear();
  services.dialogs.fileAnswers = {macro};
  editor.CreateClick();
  for (const AnsiString& shown : services.dialogs.shown) EXPECT_EQ(shown.rfind("Inform", 0), AnsiString::npos) << shown;

  // A macro that cannot be written is reported.
  services.dialogs.fileAnswers = {(dir.path() / "nowhere" / "x.mac").string()};
  editor.CreateClick();
  EXPECT_EQ(services.dialogs.shown.back(),
            "Error Can not write to file " + (dir.path() / "nowhere" / "x.mac").string() + " (No such file or directory)");
}

// Pictures the user picks are theirs: Create copies them from any folder, and
// each Create offers to replace the copy beside the macro with the picture as it is
// now.
TEST_F(ResizeMacroEditorTest, CreateCopiesThePicturesTheUserPickedFromAnyFolder) {
  testsupport::ScopedTempDir mine;  // the user's own pictures, outside the project
  const std::filesystem::path out = dir.path() / "out";
  std::filesystem::create_directories(out);
  testsupport::WriteFileBytes(mine.path() / "width.jpg", "width");
  testsupport::WriteFileBytes(mine.path() / "back.jpg", "back 1");
  const std::string macro = (out / "coat.mac").string();
  const auto create = [&](ResizeMacroEditor& editor) {
    services.dialogs.fileAnswers = {macro};
    editor.CreateClick();
  };
  services.dialogs.shown.clear();
  {
    ResizeMacroEditor editor;
    editor.SetResizeIndex(kResizeProportional);
    services.dialogs.fileAnswers = {(mine.path() / "width.jpg").string()};
    editor.HorzPictBrowseButtonClick();
    UseLayer(editor, "Back");
    services.dialogs.fileAnswers = {(mine.path() / "back.jpg").string()};
    editor.OptionPictureButtonClick();
    create(editor);
    EXPECT_EQ(testsupport::ReadFileBytes(out / "width.jpg"), "width");
    EXPECT_EQ(testsupport::ReadFileBytes(out / "back.jpg"), "back 1");

    testsupport::WriteFileBytes(mine.path() / "back.jpg", "back 2");
    services.dialogs.yesNoAnswers = {true};
    create(editor);
    EXPECT_EQ(testsupport::ReadFileBytes(out / "back.jpg"), "back 2");
    editor.OkButtonClick();  // saves the project
  }
  // Picked since the program started: still the user's after the project file
  // has been written and read again.
  ResizeMacroEditor reopened;
  reopened.FormShow();
  testsupport::WriteFileBytes(mine.path() / "back.jpg", "back 3");
  services.dialogs.yesNoAnswers = {true};
  create(reopened);
  EXPECT_EQ(testsupport::ReadFileBytes(out / "back.jpg"), "back 3");
  for (const AnsiString& shown : services.dialogs.shown) EXPECT_EQ(shown.rfind("Inform", 0), AnsiString::npos) << shown;
}

// A file of a picture's name in the macro's folder may be the user's own: Create
// replaces it only with their Yes (No keeps it, and the macro is written all the
// same), and asks nothing of one that holds the picture's bytes. A picture that
// cannot be copied is told with the system's reason.
TEST_F(ResizeMacroEditorTest, CreateReplacesAnotherFileBesideTheMacroOnlyWithTheUsersYes) {
  testsupport::ScopedTempDir mine;
  const std::filesystem::path out = dir.path() / "out";
  std::filesystem::create_directories(out);
  testsupport::WriteFileBytes(mine.path() / "width.jpg", "width");
  const std::string macro = (out / "coat.mac").string();
  const std::string beside = (out / "width.jpg").string();
  ResizeMacroEditor editor;
  editor.SetResizeIndex(kResizeProportional);
  services.dialogs.fileAnswers = {(mine.path() / "width.jpg").string()};
  editor.HorzPictBrowseButtonClick();
  struct Case {
    const char* name;
    const char* before;  // out/width.jpg before Create
    bool yes;
    std::string after;
    bool asked;
  };
  const Case cases[] = {
      {"the user's file, No", "the user's width chart", false, "the user's width chart", true},
      {"the user's file, Yes", "the user's width chart", true, "width", true},
      {"the picture already", "width", true, "width", false},
  };
  const std::string question =
      "YesNo " + beside + " already exists. Do you want to replace it with the picture of coat.mac?";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFileBytes(beside, c.before);
    std::filesystem::remove(macro);
    services.dialogs.shown.clear();
    services.dialogs.fileAnswers = {macro};
    services.dialogs.yesNoAnswers = {c.yes};
    editor.CreateClick();
    EXPECT_NE(testsupport::ReadFileBytes(macro).find("main()"), std::string::npos) << "the macro is written";
    EXPECT_EQ(testsupport::ReadFileBytes(beside), c.after);
    EXPECT_EQ(std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), question), c.asked ? 1 : 0);
  }

  std::filesystem::remove(beside);
  testsupport::WriteFileBytes(mine.path() / "width.jpg", std::string(114 * 1024, 'w'));
  services.dialogs.shown.clear();
  services.dialogs.fileAnswers = {macro};
  {
    const testsupport::ScopedFileSizeLimit limit(8 * 1024);
    editor.CreateClick();
  }
  EXPECT_FALSE(std::filesystem::exists(beside));
  ASSERT_FALSE(services.dialogs.shown.empty());
  EXPECT_EQ(services.dialogs.shown.back(), "Error Can not write to file " + beside + " (File too large)");
}

// A project file from someone else names pictures anywhere: what only it names
// is copied from the project's folder alone, and never over the macro.
TEST_F(ResizeMacroEditorTest, CreateLimitsThePicturesOnlyAProjectFileNames) {
  testsupport::ScopedTempDir elsewhere;
  const std::filesystem::path project = elsewhere.path() / "project";
  const std::filesystem::path secrets = elsewhere.path() / "secrets";
  const std::filesystem::path ssh = elsewhere.path() / "home" / ".ssh";
  const std::filesystem::path out = dir.path() / "out";
  for (const auto& folder : {project, secrets, ssh, out}) std::filesystem::create_directories(folder);
  testsupport::WriteFileBytes(project / "front.jpg", "front");
  testsupport::WriteFileBytes(project / "width.jpg", "new width");
  testsupport::WriteFileBytes(project / "coat.mac", "picture named like the macro");
  testsupport::WriteFileBytes(secrets / "key.jpg", "secret");
  testsupport::WriteFileBytes(ssh / "id_rsa", "private key");
  testsupport::WriteFileBytes(out / "width.jpg", "older width");
  const std::string escape = (project / ".." / "secrets" / "key").string();
  const std::string mif = (project / "coat.mif").string();
  const auto item = [](const char* title, int layer, const std::filesystem::path& picture) {
    return "<Item><Title>" + std::string(title) + "</Title><Layer>" + std::to_string(layer) + "</Layer><OptionPict>" +
           picture.string() + "</OptionPict></Item>\r\n";
  };
  testsupport::WriteFileBytes(mif, "<ResizeType>2</ResizeType>\r\n<HorzPict>" + (project / "width").string() +
                                       "</HorzPict>\r\n<VertPict>" + escape + "</VertPict>\r\n" +
                                       item("Back", 1, project / "front.jpg") +
                                       item("Trims", 5, project / "coat.mac") + item("Cuff", 2, ssh / "id_rsa"));

  ResizeMacroEditor editor;
  services.dialogs.fileAnswers = {mif};
  editor.LoadButtonClick();
  ASSERT_EQ(Options().size(), 3u);
  const std::string macro = (out / "coat.mac").string();
  services.dialogs.fileAnswers = {macro};
  services.dialogs.yesNoAnswers = {true};
  services.dialogs.shown.clear();
  editor.CreateClick();

  EXPECT_EQ(testsupport::ReadFileBytes(out / "front.jpg"), "front");
  EXPECT_EQ(testsupport::ReadFileBytes(out / "width.jpg"), "new width");  // the older copy is replaced
  EXPECT_FALSE(std::filesystem::exists(out / "key.jpg"));
  EXPECT_FALSE(std::filesystem::exists(out / "id_rsa"));
  EXPECT_NE(testsupport::ReadFileBytes(macro).find("main()"), std::string::npos);
  ASSERT_FALSE(services.dialogs.shown.empty());
  EXPECT_EQ(services.dialogs.shown.back(), "Inform These pictures were not copied beside the macro: " + escape +
                                               ".jpg, " + (project / "coat.mac").string() + ", " +
                                               (ssh / "id_rsa").string() + "|Vestrel");

  // A path the user confirms by typing it is theirs.
  editor.SetVertPictureText(escape);
  services.dialogs.fileAnswers = {macro};
  editor.CreateClick();
  EXPECT_EQ(testsupport::ReadFileBytes(out / "key.jpg"), "secret");
}

}  // namespace
