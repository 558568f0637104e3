/*
 * Edits a resize macro's settings and its per-layer and per-object options, all kept in the shared
 * MacroResizeInfo, through list-box state and setter and click methods that a form calls.
 * Whole-layer options (empty ObjectName) decide which layers appear in UsedLayers, and for the
 * selected used layer ItemList shows its options while NameList offers its named objects that have
 * no option yet. Each edit goes through a setter that refreshes the lists or the flow tree and
 * then SetModifiedAndUpdate, which recomputes the Enabled flags. LoadProject reads a project file
 * whole before replacing the options, and SaveButtonClick writes it to ProjectPath. CreateClick
 * copies the settings into MacroResizeInfo, writes the macro and copies its pictures beside it.
 * The Loading and readingProject_ flags keep values that are shown or loaded from being taken as
 * the user's edits.
 */
#include "builtins/resize_macro_editor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "builtins/macro_project.h"
#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "foundation/atomic_file.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "model/current_drawing.h"
#include "model/drawing.h"

namespace {

// Without a dialog service the message is dropped; callers still return their own failure.
void ReportError(const AnsiString& message) {
  if (DialogService != nullptr) DialogService->ReportError(message);
}

// The pictures the macro shows: the input pictures (".jpg" added) and the
// options' focus pictures.
std::vector<AnsiString> MacroPictures() {
  // Input pictures are stored without an extension, so ".jpg" is added back here: HorzPict
  // "pics/wide" gives "pics/wide.jpg". Option pictures are stored as chosen.
  std::vector<AnsiString> pictures;
  if (!MacroResizeInfo.HorzPict.empty()) pictures.push_back(MacroResizeInfo.HorzPict + ".jpg");
  if (!MacroResizeInfo.VertPict.empty()) pictures.push_back(MacroResizeInfo.VertPict + ".jpg");
  for (const MacroResizeDataType* option : MacroResizeInfo.Options)
    if (!option->OptionPict.empty()) pictures.push_back(option->OptionPict);
  return pictures;
}

// The path with links, "." and ".." resolved as far as it exists.
std::filesystem::path Resolved(const AnsiString& path) {
  // The error_code overload throws nothing; on failure the result is an empty path, which LiesIn
  // treats as lying in no folder.
  std::error_code error;
  std::filesystem::path resolved =
      std::filesystem::weakly_canonical(std::filesystem::path(SystemPath(path)), error);
  return error ? std::filesystem::path() : resolved;
}

// Whether the path lies in the folder or below it, both resolved.
bool LiesIn(const std::filesystem::path& path, const AnsiString& folder) {
  if (folder.empty() || path.empty()) return false;
  const std::filesystem::path root = Resolved(folder);
  if (root.empty()) return false;
  // Compares part by part rather than as text: root "/a/b" holds "/a/b/c.jpg" (parts "/", "a", "b"
  // match) but not "/a/bc.jpg", where "bc.jpg" differs from "b"; a plain prefix test would accept
  // both.
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the empty last part of a folder written with a final '/'
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

bool ResizeMacroEditor::ListBox::Contains(const AnsiString& text) const {
  return std::find(Items.begin(), Items.end(), text) != Items.end();
}

// Lists the available layers before the first UpdateControls, so the Add Layer state is computed
// from a filled list. Modified ends true, so OkButtonClick saves unless FormShow loads a project
// and clears it.
ResizeMacroEditor::ResizeMacroEditor() {
  FillAvailableLayers();
  Loading = false;
  UpdateControls();
  MakeProjectPath();
  Modified = true;
}

// ---- Operations ----

void ResizeMacroEditor::MakeProjectPath() {
  AnsiString folder;
  AnsiString extension = "mif";
  AnsiString drawingName;
  if (SystemObject != nullptr) {
    folder = SystemObject->MacroInfoDialog.StartFolder;
    if (!SystemObject->MacroInfoDialog.Kinds.empty()) extension = SystemObject->MacroInfoDialog.KindExtension(0);
    drawingName = RemoveExtension(SystemObject->FileName, true);
  }
  // With StartFolder "/m", drawing name "plan" and no dialog kinds, this gives "/m/plan.mif".
  ProjectPath = folder + "/" + drawingName + "." + extension;
}

void ResizeMacroEditor::UpdateControls() {
  // Only derives the Enabled flags from the current state; its one other effect is clearing
  // OptionPictureText when no option row is selected.
  const bool optionSelected = ItemList.HasSelection();
  Enabled.Save = Modified;
  // Proportional resizing enables only the horizontal controls, horizontal only the horizontal
  // ones, and vertical only the vertical ones.
  Enabled.Horizontal = ResizeIndex != kResizeNone && ResizeIndex != kResizeVertical;
  Enabled.HorzClear = Enabled.Horizontal && !HorzPictureText.empty();
  Enabled.Vertical =
      ResizeIndex != kResizeNone && ResizeIndex != kResizeProportional && ResizeIndex != kResizeHorizontal;
  Enabled.VertClear = Enabled.Vertical && !VertPictureText.empty();

  // Counts distinct whole layers and distinct object names: one whole-layer option plus one object
  // option gives 1 and 1, so OK stays disabled until either count reaches 2.
  std::vector<int> layers;
  std::vector<AnsiString> names;
  for (const MacroResizeDataType* option : MacroResizeInfo.Options) {
    if (option->ObjectName.empty()) {
      if (std::find(layers.begin(), layers.end(), option->Layer) == layers.end()) layers.push_back(option->Layer);
    } else if (std::find(names.begin(), names.end(), option->ObjectName) == names.end()) {
      names.push_back(option->ObjectName);
    }
  }
  Enabled.Ok = layers.size() >= 2 || names.size() >= 2;

  const int usedCount = static_cast<int>(UsedLayers.Items.size());
  const int itemCount = static_cast<int>(ItemList.Items.size());
  Enabled.MoveLayerUp = UsedLayers.HasSelection() && UsedLayers.Selected > 0;
  Enabled.MoveLayerDown = UsedLayers.HasSelection() && UsedLayers.Selected < usedCount - 1;
  // Row 0 is the layer's whole-layer entry, which is always created before its object options and
  // placed ahead of them, so moving up starts at row 2.
  Enabled.MoveItemUp = optionSelected && ItemList.Selected >= 2;
  Enabled.MoveItemDown = optionSelected && ItemList.Selected < itemCount - 1;
  Enabled.AddLayer = NotUsedLayers.HasSelection();
  Enabled.RemoveLayer = UsedLayers.HasSelection();
  Enabled.AddItem = NameList.HasSelection();
  Enabled.RemoveItem = optionSelected;
  Enabled.OptionEdits = optionSelected;
  if (!optionSelected) OptionPictureText.clear();
  Enabled.ClearOptionPicture = optionSelected && !OptionPictureText.empty();
}

// Scans every object once for each of the kLayerCount layers and offers each layer that has
// objects and is not already used; with no drawing the list stays empty.
void ResizeMacroEditor::FillAvailableLayers() {
  NotUsedLayers.Items.clear();
  NotUsedLayers.Selected = -1;
  const DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr) return;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    const bool hasObjects = std::any_of(drawing->Objects().begin(), drawing->Objects().end(),
                                        [&](const ObjectClass* object) { return object->layer == layer; });
    const AnsiString& name = drawing->Layer(layer).name;
    if (hasObjects && !UsedLayers.Contains(name)) NotUsedLayers.Items.push_back(name);
  }
}

void ResizeMacroEditor::RefreshOptionLists() {
  NameList = ListBox{};
  ItemList = ListBox{};
  TitleText.clear();
  OptionPictureText.clear();
  // The tree and control states are brought up to date before the early return, so they are
  // current even with no used layer selected.
  RebuildFlowTree();
  UpdateControls();
  if (!UsedLayers.HasSelection()) return;
  const int layer = CurrentLayer();
  bool layerHasOption = false;
  for (const MacroResizeDataType* option : MacroResizeInfo.Options) {
    if (option->Layer != layer) continue;
    layerHasOption = true;
    ItemList.Items.push_back(option->ObjectName.empty() ? AnsiString(kEntireLayer) : option->ObjectName);
  }
  // A layer without options offers only the whole-layer entry, so its whole-layer option must
  // exist before any of its objects can be added.
  if (!layerHasOption) {
    NameList.Items.push_back(kEntireLayer);
    return;
  }
  const DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr) return;
  for (const ObjectClass* object : drawing->Objects()) {
    if (object->layer != layer || !object->HasName()) continue;
    const AnsiString& name = object->Name();
    // Each named object is offered once, and only if no option of this layer already covers it.
    if (!NameList.Contains(name) && !ItemList.Contains(name) && FindOption(name, layer) == nullptr)
      NameList.Items.push_back(name);
  }
}

void ResizeMacroEditor::RebuildFlowTree() {
  Tree.clear();
  // Header at depth 0, each whole-layer option at depth 1 followed by that layer's object options
  // at depth 2, all in Options order.
  Tree.push_back({HeaderText, 0});
  for (const MacroResizeDataType* whole : MacroResizeInfo.Options) {
    if (!whole->ObjectName.empty()) continue;
    Tree.push_back({whole->Title, 1});
    for (const MacroResizeDataType* option : MacroResizeInfo.Options)
      if (!option->ObjectName.empty() && option->Layer == whole->Layer) Tree.push_back({option->Title, 2});
  }
}

AnsiString ResizeMacroEditor::CurrentLayerName() const {
  return UsedLayers.HasSelection() ? UsedLayers.SelectedText() : AnsiString();
}

int ResizeMacroEditor::CurrentLayer() const {
  const DrawingData* drawing = CurrentDrawing();
  // -1 when there is no drawing or no used layer is selected.
  return drawing != nullptr && UsedLayers.HasSelection() ? drawing->LayerIndex(CurrentLayerName()) : -1;
}

// The kEntireLayer entry matches the layer's option with an empty ObjectName; the first match in
// Options order wins.
MacroResizeDataType* ResizeMacroEditor::FindOption(const AnsiString& entry, int layer) const {
  const bool wholeLayer = entry == kEntireLayer;
  for (MacroResizeDataType* option : MacroResizeInfo.Options) {
    if (option->Layer != layer) continue;
    if (wholeLayer ? option->ObjectName.empty() : option->ObjectName == entry) return option;
  }
  return nullptr;
}

// Used just before InsertAfter, so that an option is moved rather than held twice in the list.
void ResizeMacroEditor::TakeOut(MacroResizeDataType* option) { MacroResizeInfo.Options.Detach(option); }

void ResizeMacroEditor::RemoveLayerOptions(int layer) {
  // The matching options are gathered first so the list is not changed while it is being iterated.
  std::vector<MacroResizeDataType*> doomed;
  for (MacroResizeDataType* option : MacroResizeInfo.Options)
    if (option->Layer == layer) doomed.push_back(option);
  for (MacroResizeDataType* option : doomed) MacroResizeInfo.Options.Remove(option);
}

void ResizeMacroEditor::StoreOptionEdits(MacroResizeDataType& option) {
  // While ShowOption runs, its setters would otherwise write half-shown values (the new title with
  // the previous option's picture) into the option.
  if (Loading) return;
  option.Title = TitleText;
  option.OptionPict = OptionPictureText;
}

void ResizeMacroEditor::ShowOption(const MacroResizeDataType& option) {
  // Loading also keeps the shown picture from being recorded as one the user chose.
  Loading = true;
  SetTitleText(option.Title);
  SetOptionPictureText(option.OptionPict);
  Loading = false;
}

bool ResizeMacroEditor::LoadProject(const AnsiString& path) {
  // The file is read and checked whole before anything changes.
  MacroProjectContents contents;
  AnsiString message;
  if (!ReadMacroProject(path, contents, message)) {
    ReportError(message);
    return false;
  }
  // Options are dropped only after the file has been read and checked, so a bad file leaves the
  // editor as it was.
  MacroResizeInfo.Options.Flush(true);
  LoadedProjectFolder = FolderPart(path);
  // Pictures named by the file are not recorded as chosen, so CopyPictures copies them only from
  // the allowed folders.
  readingProject_ = true;
  if (contents.Header) SetHeaderText(*contents.Header);
  if (contents.Align) SetAlignChecked(*contents.Align);
  if (contents.ResizeType) SetResizeIndex(*contents.ResizeType);
  if (contents.HorzCaption) SetHorzCaptionText(*contents.HorzCaption);
  if (contents.VertCaption) SetVertCaptionText(*contents.VertCaption);
  if (contents.HorzPict) SetHorzPictureText(*contents.HorzPict);
  if (contents.VertPict) SetVertPictureText(*contents.VertPict);
  readingProject_ = false;
  // The options list takes ownership from the unique pointers.
  for (auto& option : contents.Options) MacroResizeInfo.Options.Append(option.release());

  // Used layers are rebuilt from the loaded whole-layer options, in their file order.
  UsedLayers = ListBox{};
  if (const DrawingData* drawing = CurrentDrawing()) {
    for (const MacroResizeDataType* option : MacroResizeInfo.Options)
      if (option->ObjectName.empty()) UsedLayers.Items.push_back(drawing->Layer(option->Layer).name);
  }
  // Must run after UsedLayers is rebuilt, so that the used layers are left out of the available
  // ones.
  FillAvailableLayers();
  RefreshOptionLists();
  return true;
}

void ResizeMacroEditor::SetModifiedAndUpdate() {
  Modified = true;
  UpdateControls();
}

void ResizeMacroEditor::NoteChosenPicture(const AnsiString& file) {
  // ChosenPictures lets CopyPictures take a file from any folder, so only pictures picked through
  // the editor's own dialogs belong in it.
  if (!readingProject_ && !Loading) MacroResizeInfo.ChosenPictures.insert(file);
}

// ---- Edits ----

void ResizeMacroEditor::SetHeaderText(const AnsiString& text) {
  HeaderText = text;
  // The header is the root of the flow tree, which RefreshOptionLists rebuilds; the option
  // selection is cleared as well.
  RefreshOptionLists();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::OptionEditChanged() {
  if (!ItemList.HasSelection()) return;
  // Writes the title and picture into the option selected in ItemList; the tree is rebuilt because
  // it shows option titles.
  if (MacroResizeDataType* option = FindOption(ItemList.SelectedText(), CurrentLayer())) StoreOptionEdits(*option);
  RebuildFlowTree();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::SetTitleText(const AnsiString& text) {
  TitleText = text;
  OptionEditChanged();
}

void ResizeMacroEditor::SetOptionPictureText(const AnsiString& text) {
  OptionPictureText = text;
  if (!text.empty()) NoteChosenPicture(text);
  OptionEditChanged();
}

void ResizeMacroEditor::ResizeSettingChanged() {
  UpdateControls();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::SetHorzCaptionText(const AnsiString& text) {
  HorzCaptionText = text;
  ResizeSettingChanged();
}

void ResizeMacroEditor::SetHorzPictureText(const AnsiString& text) {
  HorzPictureText = text;
  // Stored without an extension, so ".jpg" is added here to match the name that MacroPictures
  // gives.
  if (!text.empty()) NoteChosenPicture(text + ".jpg");
  ResizeSettingChanged();
}

void ResizeMacroEditor::SetVertCaptionText(const AnsiString& text) {
  VertCaptionText = text;
  ResizeSettingChanged();
}

void ResizeMacroEditor::SetVertPictureText(const AnsiString& text) {
  VertPictureText = text;
  if (!text.empty()) NoteChosenPicture(text + ".jpg");
  ResizeSettingChanged();
}

void ResizeMacroEditor::SetResizeIndex(int index) {
  ResizeIndex = index;
  ResizeSettingChanged();
}

void ResizeMacroEditor::SetAlignChecked(bool checked) {
  AlignChecked = checked;
  SetModifiedAndUpdate();
}

// ---- Handlers ----

void ResizeMacroEditor::FormShow() {
  if (!PathIsFile(ProjectPath)) return;
  LoadProject(ProjectPath);
  // Loading goes through the setters, which set Modified, so it is cleared afterwards; it is
  // cleared even when the load fails.
  Modified = false;
  UpdateControls();
}

void ResizeMacroEditor::ClearOptionPictureClick() {
  SetOptionPictureText("");
  UpdateControls();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::OptionPictureButtonClick() {
  if (DialogService == nullptr) return;
  const AnsiString path = DialogService->AskPictureFile();
  if (!path.empty()) SetOptionPictureText(path);
  UpdateControls();
}

void ResizeMacroEditor::NotUsedLayersClick(int row) {
  NotUsedLayers.Selected = row;
  UpdateControls();
}

// Moves the layer to the end of the used list and selects it; no option is made until its
// whole-layer entry is added from NameList.
void ResizeMacroEditor::NotUsedLayersDblClick() {
  if (!NotUsedLayers.HasSelection()) return;
  const AnsiString name = NotUsedLayers.SelectedText();
  NotUsedLayers.Items.erase(NotUsedLayers.Items.begin() + NotUsedLayers.Selected);
  NotUsedLayers.Selected = -1;
  UsedLayers.Items.push_back(name);
  UsedLayersClick(static_cast<int>(UsedLayers.Items.size()) - 1);
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::UsedLayersClick(int row) {
  UsedLayers.Selected = row;
  RefreshOptionLists();
}

void ResizeMacroEditor::UsedLayersDblClick() {
  if (!UsedLayers.HasSelection()) return;
  // Removes all of the layer's options, object options included, before its row goes away;
  // FillAvailableLayers then offers the layer again if it has objects.
  RemoveLayerOptions(CurrentLayer());
  UsedLayers.Items.erase(UsedLayers.Items.begin() + UsedLayers.Selected);
  UsedLayers.Selected = -1;
  FillAvailableLayers();
  RefreshOptionLists();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::MoveLayerUpButtonClick() {
  const int i = UsedLayers.Selected;
  if (!UsedLayers.HasSelection() || i < 1) return;
  const DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr) return;
  const std::size_t upper = static_cast<std::size_t>(i - 1);
  const std::size_t lower = static_cast<std::size_t>(i);
  // Only the whole-layer options are reordered; with used layers [A, B] and B selected, A's option
  // is moved after B's and the rows become [B, A]. If either layer has no whole-layer option, only
  // the rows are swapped.
  MacroResizeDataType* above = FindOption(kEntireLayer, drawing->LayerIndex(UsedLayers.Items[upper]));
  MacroResizeDataType* selected = FindOption(kEntireLayer, drawing->LayerIndex(UsedLayers.Items[lower]));
  if (above != nullptr && selected != nullptr) {
    TakeOut(above);
    MacroResizeInfo.Options.InsertAfter(selected, above);
  }
  std::swap(UsedLayers.Items[upper], UsedLayers.Items[lower]);
  RefreshOptionLists();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::MoveLayerDownButtonClick() {
  const int i = UsedLayers.Selected;
  if (!UsedLayers.HasSelection() || i + 1 >= static_cast<int>(UsedLayers.Items.size())) return;
  const DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr) return;
  const std::size_t upper = static_cast<std::size_t>(i);
  const std::size_t lower = static_cast<std::size_t>(i + 1);
  // Mirrors the move up: the selected layer's whole-layer option is moved after the one below it.
  MacroResizeDataType* selected = FindOption(kEntireLayer, drawing->LayerIndex(UsedLayers.Items[upper]));
  MacroResizeDataType* below = FindOption(kEntireLayer, drawing->LayerIndex(UsedLayers.Items[lower]));
  if (selected != nullptr && below != nullptr) {
    TakeOut(selected);
    MacroResizeInfo.Options.InsertAfter(below, selected);
  }
  std::swap(UsedLayers.Items[upper], UsedLayers.Items[lower]);
  RefreshOptionLists();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::NameListClick(int row) {
  NameList.Selected = row;
  UpdateControls();
}

void ResizeMacroEditor::NameListDblClick() {
  if (!NameList.HasSelection()) return;
  const AnsiString entry = NameList.SelectedText();
  const int layer = CurrentLayer();
  ItemList.Selected = -1;
  TitleText.clear();
  OptionPictureText.clear();

  auto option = std::make_unique<MacroResizeDataType>();
  // The texts were cleared just above, so the new option starts with an empty title and picture
  // before its default title is set.
  StoreOptionEdits(*option);
  const bool wholeLayer = entry == kEntireLayer;
  option->Title = wholeLayer ? CurrentLayerName() : entry;
  option->Layer = layer;
  option->ObjectName = wholeLayer ? AnsiString() : entry;
  if (!wholeLayer) {
    // Object options go to the end of Options, which keeps them after their layer's whole-layer
    // option.
    MacroResizeInfo.Options.Append(option.release());
  } else {
    // After the whole-layer option of the nearest used layer above, else first,
    // so the whole-layer options keep the order of the used layers.
    const MacroResizeDataType* after = nullptr;
    const DrawingData* drawing = CurrentDrawing();
    // Scans the used layers above the selected one, and the last one found is the nearest.
    for (int i = 0; drawing != nullptr && i < UsedLayers.Selected; ++i) {
      const MacroResizeDataType* found =
          FindOption(kEntireLayer, drawing->LayerIndex(UsedLayers.Items[static_cast<std::size_t>(i)]));
      if (found != nullptr) after = found;
    }
    if (after != nullptr) MacroResizeInfo.Options.InsertAfter(after, option.release());
    else MacroResizeInfo.Options.Add(option.release());
  }
  RefreshOptionLists();
  // Selects the new option, which is the last row: an appended object option, or the layer's only
  // entry.
  ItemListClick(static_cast<int>(ItemList.Items.size()) - 1);
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::ItemListClick(int row) {
  ItemList.Selected = row;
  if (ItemList.HasSelection()) {
    if (const MacroResizeDataType* option = FindOption(ItemList.SelectedText(), CurrentLayer())) ShowOption(*option);
  }
  UpdateControls();
}

void ResizeMacroEditor::ItemListDblClick() {
  if (!ItemList.HasSelection()) return;
  const AnsiString entry = ItemList.SelectedText();
  const int layer = CurrentLayer();
  // Removing the whole-layer entry removes every option of the layer, since its objects cannot be
  // offered without it; the layer stays among the used layers.
  if (entry == kEntireLayer) {
    RemoveLayerOptions(layer);
  } else if (MacroResizeDataType* option = FindOption(entry, layer)) {
    MacroResizeInfo.Options.Remove(option);
  }
  RefreshOptionLists();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::MoveItemUpButtonClick() {
  const int i = ItemList.Selected;
  if (!ItemList.HasSelection() || i < 1) return;
  const int layer = CurrentLayer();
  // With rows [layer, p, q] and q selected (i = 2), p is moved after q, giving [layer, q, p].
  MacroResizeDataType* a = FindOption(ItemList.Items[static_cast<std::size_t>(i - 1)], layer);
  MacroResizeDataType* b = FindOption(ItemList.Items[static_cast<std::size_t>(i)], layer);
  if (a != nullptr && b != nullptr) {
    TakeOut(a);
    MacroResizeInfo.Options.InsertAfter(b, a);
  }
  RefreshOptionLists();
  // RefreshOptionLists clears the selection, so it is set again to follow the moved row.
  ItemList.Selected = i - 1;
  UpdateControls();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::MoveItemDownButtonClick() {
  const int i = ItemList.Selected;
  if (!ItemList.HasSelection() || i + 1 >= static_cast<int>(ItemList.Items.size())) return;
  const int layer = CurrentLayer();
  MacroResizeDataType* a = FindOption(ItemList.Items[static_cast<std::size_t>(i + 1)], layer);
  MacroResizeDataType* b = FindOption(ItemList.Items[static_cast<std::size_t>(i)], layer);
  if (a != nullptr && b != nullptr) {
    TakeOut(b);
    MacroResizeInfo.Options.InsertAfter(a, b);
  }
  RefreshOptionLists();
  ItemList.Selected = i + 1;
  UpdateControls();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::HorzPictBrowseButtonClick() {
  if (DialogService == nullptr) return;
  const AnsiString path = DialogService->AskPictureFile();
  // Stored without an extension; ".jpg" is added back when the picture is noted and when the
  // macro's pictures are listed.
  if (!path.empty()) SetHorzPictureText(RemoveExtension(RemoveExtension(path, false), false));
  UpdateControls();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::VertPictBrowseButtonClick() {
  if (DialogService == nullptr) return;
  const AnsiString path = DialogService->AskPictureFile();
  if (!path.empty()) SetVertPictureText(RemoveExtension(RemoveExtension(path, false), false));
  UpdateControls();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::HorzPictClearClick() {
  SetHorzPictureText("");
  UpdateControls();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::VertPictClearClick() {
  SetVertPictureText("");
  UpdateControls();
  SetModifiedAndUpdate();
}

void ResizeMacroEditor::LoadButtonClick() {
  if (DialogService == nullptr || SystemObject == nullptr) return;
  const AnsiString path = DialogService->AskOpenFile(SystemObject->MacroInfoDialog, "");
  // ProjectPath is left unchanged, so a later save still writes to it; the loaded file's folder
  // becomes one that CopyPictures may copy from.
  if (!path.empty()) LoadProject(path);
}

bool ResizeMacroEditor::SaveButtonClick() {
  const MacroProjectSettings settings{HeaderText,      AlignChecked,    ResizeIndex,    HorzCaptionText,
                                      VertCaptionText, HorzPictureText, VertPictureText};
  // Modified is left unchanged, even after a successful write.
  MacroProjectSave saver(ProjectPath, settings, MacroResizeInfo.Options);
  if (saver.WriteDocument()) return true;
  ReportError(CannotWriteMessage(ProjectPath, saver.Error()));
  return false;
}

void ResizeMacroEditor::CreateClick() {
  // The settings reach MacroResizeInfo even when no file is chosen afterwards.
  MacroResizeInfo.Header = HeaderText;
  MacroResizeInfo.ResizeType = ResizeIndex;
  MacroResizeInfo.HorzCaption = HorzCaptionText;
  MacroResizeInfo.VertCaption = VertCaptionText;
  MacroResizeInfo.HorzPict = HorzPictureText;
  MacroResizeInfo.VertPict = VertPictureText;
  MacroResizeInfo.Align = AlignChecked;
  if (DialogService == nullptr || SystemObject == nullptr) return;

  const AnsiString path = DialogService->AskSaveFile(SystemObject->MacroDialog, "Enter a file to save", "");
  if (path.empty()) return;
  MacroSaveFile writer(path);
  // The path enters the file history before the write, whether or not the write succeeds.
  SystemObject->AddToFileHistory(path);
  if (!writer.WriteDrawing(0, 0, SystemObject->ViewScale())) {
    ReportError(writer.Message());
    return;
  }
  // Pictures are copied only after the macro has been written.
  CopyPictures(path);
}

void ResizeMacroEditor::CopyPictures(const AnsiString& macroPath) {
  // A project file may come from someone else and name any file as a picture:
  // what only such a file names goes beside the macro from the project's folder
  // and the program's picture folders alone.
  const std::vector<AnsiString> sources = {
      FolderPart(ProjectPath),         LoadedProjectFolder,
      UserSubfolderPath("MeasurePictures"), SharedSubfolderPath("MeasurePictures"),
      UserSubfolderPath("FillPictures"),    SharedSubfolderPath("FillPictures")};
  const AnsiString folder = FolderPart(macroPath);
  // Resolved so that a picture whose target would be the macro file itself is never copied over
  // it.
  const std::filesystem::path macro = Resolved(macroPath);
  std::vector<AnsiString> skipped;
  for (const AnsiString& picture : MacroPictures()) {
    // Pictures that do not exist are passed over without being listed as skipped.
    if (!PathIsFile(picture)) continue;
    const std::filesystem::path source = Resolved(picture);
    const AnsiString target = JoinPath(folder, FileNamePart(picture));
    const std::filesystem::path destination = Resolved(target);
    // Resolved paths let a picture already in the macro's folder be recognised however its path is
    // written.
    if (source == destination) continue;  // already beside the macro
    // Allowed when picked this session or lying below one of the source folders: with a project in
    // "/p", "/p/sub/a.jpg" is allowed but "/q/a.jpg" only if it was chosen.
    const bool allowed =
        MacroResizeInfo.ChosenPictures.count(picture) != 0 ||
        std::any_of(sources.begin(), sources.end(), [&](const AnsiString& root) { return LiesIn(source, root); });
    if (!allowed || destination == macro) {
      skipped.push_back(picture);
      continue;
    }
    // A different file of that name there may be the user's: replaced only with
    // their Yes. One with the picture's bytes is the copy made already.
    if (SystemObject == nullptr ||
        !SystemObject->MayCopyOver(picture, target, kReplacePictureQuestion, FileNamePart(macroPath)))
      continue;
    // Reached only when no file is there yet or the user agreed to replace it.
    SystemObject->CopyToldOnFailure(picture, target);
  }
  if (skipped.empty() || DialogService == nullptr) return;
  AnsiString names;
  // Skipped names are joined with ", " into one message.
  for (const AnsiString& picture : skipped) names += (names.empty() ? "" : ", ") + picture;
  DialogService->Inform("These pictures were not copied beside the macro: " + names, "Vestrel");
}

void ResizeMacroEditor::OkButtonClick() {
  // Saves only when there are unsaved edits; a failed save has already been reported and does not
  // stop the options from being dropped.
  if (Modified) SaveButtonClick();
  MacroResizeInfo.Options.Flush(true);
}

// Clearing Modified keeps a following OK from saving.
void ResizeMacroEditor::CancelButtonClick() { Modified = false; }
