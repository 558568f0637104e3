/*
 * Drives the project editor form that builds resize options for a macro, through its own widgets
 * rather than a user. The fixture gives each test an empty global MacroResizeInfo, a temporary
 * start folder, the drawing file name coat.ves, and layers Back and Sleeves holding three named
 * outlines. It clears MacroResizeInfo again when the test ends. Double-clicks are sent as the
 * list's itemDoubleClicked signal, so no mouse events are involved. The second test answers the
 * modal editor from a zero-delay timer, which fires once the modal loop is running.
 */
#include "ui/resize_macro_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "model/drawing.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/ui/ui_test_app.h"
#include "ui/dialog_imp.h"

namespace {

class ResizeMacroFormTest : public ::testing::Test {
 protected:
  ResizeMacroFormTest() {
    TestApplication();
    // MacroResizeInfo is global, so clearing it keeps options left by an earlier test out of this
    // one's lists and tree.
    MacroResizeInfo.Clear();
    services.system.MacroInfoDialog.StartFolder = dir.str();
    services.system.SetFileName("/patterns/coat.ves");
    drawing->Layer(1).name = "Back";
    drawing->Layer(2).name = "Sleeves";
    // Layer 2 gets two outlines, so Cuff can be picked from the name list once Sleeves is chosen.
    for (auto [layer, name] : {std::pair{1, "Back"}, {2, "Sleeve"}, {2, "Cuff"}}) {
      ObjectClass* object = testsupport::AddOutline(*drawing, "LO", {{0, 0}, {4, 3}});
      object->layer = layer;
      object->SetName(name);
    }
  }
  ~ResizeMacroFormTest() override { MacroResizeInfo.Clear(); }

  static void DoubleClick(QListWidget* list, const char* text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    // A fatal assertion here only returns from this helper, so the calling test goes on after a
    // failed lookup.
    ASSERT_EQ(found.size(), 1) << text;
    emit list->itemDoubleClicked(found.front());
  }

  static QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }

  testsupport::CoreServices services;
  testsupport::ScopedTempDir dir;
  testsupport::ScopedCurrentDrawing drawing;
};

TEST_F(ResizeMacroFormTest, BuildsTheFlowFromTheListsAndShowsBothPages) {
  TResizeMacroForm form;
  EXPECT_EQ(form.windowTitle(), "Project Editor");
  EXPECT_EQ(form.PageControl->tabText(0), "Option Selection");
  EXPECT_EQ(form.PageControl->tabText(1), "Object Resizing");
  EXPECT_EQ(Texts(form.NotUsedLayers), (QStringList{"Back", "Sleeves"}));
  // With no option chosen yet, OK starts disabled.
  EXPECT_FALSE(form.OkButton->isEnabled());
  EXPECT_FALSE(form.HorizontalGroup->isEnabled());

  form.HeaderEdit->setText("Coat");
  DoubleClick(form.NotUsedLayers, "Back");
  DoubleClick(form.NameList, "Entire Layer");
  DoubleClick(form.NotUsedLayers, "Sleeves");
  DoubleClick(form.NameList, "Entire Layer");
  DoubleClick(form.NameList, "Cuff");
  EXPECT_EQ(Texts(form.UsedLayers), (QStringList{"Back", "Sleeves"}));
  EXPECT_EQ(Texts(form.ItemList), (QStringList{"Entire Layer", "Cuff"}));
  EXPECT_EQ(form.TitleEdit->text(), "Cuff");
  form.TitleEdit->setText("Cuffs");
  // Editing the title writes straight through to the last option in the global MacroResizeInfo.
  EXPECT_EQ(MacroResizeInfo.Options.Last()->Title, "Cuffs");
  EXPECT_TRUE(form.OkButton->isEnabled());

  ASSERT_EQ(form.Tree->topLevelItemCount(), 1);
  const QTreeWidgetItem* root = form.Tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), "Coat");
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(1)->text(0), "Sleeves");
  ASSERT_EQ(root->child(1)->childCount(), 1);
  EXPECT_EQ(root->child(1)->child(0)->text(0), "Cuffs");

  // Choosing kResizeBoth enables both the horizontal and vertical groups, which start disabled.
  form.ResizeRadioGroup->button(kResizeBoth)->click();
  EXPECT_TRUE(form.HorizontalGroup->isEnabled());
  EXPECT_TRUE(form.VerticalGroup->isEnabled());
  form.HorzCaptionEdit->setText("Width");

  form.resize(760, 460);
  form.show();
  EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(TestOutputPath("project_editor_options.png"))));
  form.PageControl->setCurrentIndex(1);
  EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(TestOutputPath("project_editor_resizing.png"))));
  form.hide();
}

TEST_F(ResizeMacroFormTest, AskResizeMacroShowsTheEditorModally) {
  // Left-over options on two layers enable OK.
  MacroResizeInfo.Options.Append(new MacroResizeDataType{"Back", 1, "", ""});
  MacroResizeInfo.Options.Append(new MacroResizeDataType{"Sleeves", 2, "", ""});
  DialogImp dialogs;
  const struct {
    const char* button;
    bool answer;
  } cases[] = {{"CancelButton", false}, {"OkButton", true}};
  for (const auto& c : cases) {
    bool seen = false;
    // The timer fires inside the modal loop of AskResizeMacro, when the form is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
      auto* form = dynamic_cast<TResizeMacroForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      // The global ResizeMacroForm must point at the shown form while it is open, and be null
      // again once AskResizeMacro returns.
      seen = form == ResizeMacroForm;
      form->findChild<QPushButton*>(c.button)->click();
    });
    EXPECT_EQ(dialogs.AskResizeMacro(), c.answer) << c.button;
    EXPECT_TRUE(seen);
    EXPECT_EQ(ResizeMacroForm, nullptr);
  }
  // Cancel kept the options; OK saved the project and emptied them.
  EXPECT_TRUE(MacroResizeInfo.Options.IsEmpty());
  // The project file is expected in the start folder, named after the drawing's coat.ves.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "coat.mif"));
}

}  // namespace
