#pragma once
// ResizeMacroEditor: what the Project Editor does, apart from showing it. The
// editor's form (a window-system class) holds one of these, shows its lists,
// edits and enabled states, and forwards every user action to the handler of
// the same name; tests drive the handlers directly.
//
// The first page picks the layers that take part ("Used Layers", in macro
// order) and gives each a whole-layer option ("Entire Layer") and object options
// for named objects of that layer; the tree shows the macro's flow. The second
// page sets the size input (the "Resize" choice, captions, pictures) and Align.
// The options live in the global MacroResizeInfo, beyond the editor: OK empties
// them, Cancel leaves them. The project file of the current drawing is
// "<macro-information folder>/<drawing name>.mif".
//
// Files that cannot be read or written are reported through the dialog service;
// a bad project file changes nothing.
#include <functional>
#include <vector>

#include "builtins/macro_save_file.h"
#include "platform/ansi_string.h"

class ResizeMacroEditor {
 public:
  static constexpr const char* kEntireLayer = "Entire Layer";

  // A list box: its entries and the selected position (-1 for none).
  struct ListBox {
    std::vector<AnsiString> Items;
    int Selected = -1;

    bool HasSelection() const { return Selected >= 0 && Selected < static_cast<int>(Items.size()); }
    const AnsiString& SelectedText() const { return Items[static_cast<std::size_t>(Selected)]; }
    bool Contains(const AnsiString& text) const;
  };

  // Which controls take input.
  struct EnabledControls {
    bool Save = false;
    bool Horizontal = false;  // the "Horizontal" group: caption, picture, browse
    bool HorzClear = false;
    bool Vertical = false;
    bool VertClear = false;
    bool Ok = false;
    bool MoveLayerUp = false;
    bool MoveLayerDown = false;
    bool MoveItemUp = false;
    bool MoveItemDown = false;
    bool AddLayer = false;
    bool RemoveLayer = false;
    bool AddItem = false;
    bool RemoveItem = false;
    bool OptionEdits = false;  // title, focus picture and its browse button
    bool ClearOptionPicture = false;
  };

  // One line of the macro-flow tree: the title and its depth (0 the root).
  struct TreeNode {
    AnsiString Text;
    int Depth = 0;
    bool operator==(const TreeNode&) const = default;
  };

  // Fills the available layers, makes the project path; Modified is set.
  ResizeMacroEditor();

  // ---- Controls ----
  ListBox NotUsedLayers;
  ListBox UsedLayers;
  ListBox NameList;
  ListBox ItemList;
  AnsiString HeaderText;
  AnsiString TitleText;
  AnsiString OptionPictureText;
  AnsiString HorzCaptionText;
  AnsiString HorzPictureText;
  AnsiString VertCaptionText;
  AnsiString VertPictureText;
  int ResizeIndex = kResizeNone;
  bool AlignChecked = false;
  EnabledControls Enabled;
  std::vector<TreeNode> Tree;

  AnsiString ProjectPath;
  AnsiString LoadedProjectFolder;  // the folder of the project file loaded last
  bool Modified = false;  // changes not written to the project file
  bool Loading = false;   // an option is being shown: its edits store nothing

  // ---- Typing into the edits (each runs the edit's change handler) ----
  void SetHeaderText(const AnsiString& text);
  void SetTitleText(const AnsiString& text);
  void SetOptionPictureText(const AnsiString& text);
  void SetHorzCaptionText(const AnsiString& text);
  void SetHorzPictureText(const AnsiString& text);
  void SetVertCaptionText(const AnsiString& text);
  void SetVertPictureText(const AnsiString& text);
  void SetResizeIndex(int index);
  void SetAlignChecked(bool checked);

  // ---- Handlers (a click first selects the clicked row; -1 for none) ----
  void FormShow();
  void ClearOptionPictureClick();
  void OptionPictureButtonClick();
  void NotUsedLayersClick(int row);
  void NotUsedLayersDblClick();
  void UsedLayersClick(int row);
  void UsedLayersDblClick();
  void MoveLayerUpButtonClick();
  void MoveLayerDownButtonClick();
  void NameListClick(int row);
  void NameListDblClick();
  void ItemListClick(int row);
  void ItemListDblClick();
  void MoveItemUpButtonClick();
  void MoveItemDownButtonClick();
  void HorzPictBrowseButtonClick();
  void VertPictBrowseButtonClick();
  void HorzPictClearClick();
  void VertPictClearClick();
  void LoadButtonClick();
  // False (reported) when the project file could not be written.
  bool SaveButtonClick();
  void CreateClick();
  // Copies the macro's pictures into the macro's folder, never over the macro; a
  // different file of the same name there is replaced only with the user's Yes, and
  // a copy that fails is told. A picture the user picked or typed is copied
  // wherever it lies; one that only a project file named (someone else may have
  // written it) only from the project's folder (the drawing's or the one loaded)
  // or the program's picture folders. The user is told which were left out.
  void CopyPictures(const AnsiString& macroPath);
  // Saves when modified and empties the options; the form then closes with OK.
  void OkButtonClick();
  // Keeps the options; the form then closes with Cancel.
  void CancelButtonClick();

  // ---- Operations ----
  void MakeProjectPath();
  void UpdateControls();
  void FillAvailableLayers();
  void RefreshOptionLists();
  void RebuildFlowTree();
  AnsiString CurrentLayerName() const;
  // The first layer of the selected used layer's name; -1 for none.
  int CurrentLayer() const;
  // The first option of the layer whose object name is the entry ("Entire
  // Layer": the whole-layer option); null when none.
  MacroResizeDataType* FindOption(const AnsiString& entry, int layer) const;
  void RemoveLayerOptions(int layer);
  void StoreOptionEdits(MacroResizeDataType& option);
  void ShowOption(const MacroResizeDataType& option);
  // False (reported, nothing changed) when the file cannot be read or is bad.
  bool LoadProject(const AnsiString& path);

 private:
  void SetModifiedAndUpdate();
  // Remembers a picture file the user picked or typed (not one a project file
  // or an option being shown puts in an edit).
  void NoteChosenPicture(const AnsiString& file);
  void OptionEditChanged();
  void ResizeSettingChanged();
  void TakeOut(MacroResizeDataType* option);

  bool readingProject_ = false;  // a project file's values are going into the edits
};
