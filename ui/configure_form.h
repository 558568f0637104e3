#pragma once
// TConfigureForm: the configuration dialog, "Configure Options" for the running
// program or "Configure Default Options" for what the next start reads.
//
// The form edits the live values: nearly every control writes the system object,
// the current drawing or the screen renderer at once, and the main window follows.
// Snapshot, taken when the form opens, is what Cancel (Esc, the close box) puts
// back. A few changes wait for ApplyConfiguration (OK, "Apply Now"): the hot keys,
// the icon-bar buttons, the status panels, the background picture, the marker
// texts and sizes and the tablet calibration. Some changes made at once are not in
// the snapshot and stay after Cancel (display toggles, the two panes, the mode
// boxes, "Defaults" of the icon bar, "Save"/"Load" of the hot keys).
//
// In default-options mode the form first loads the stored values into the live
// ones; OK stores them and then puts the snapshot back, so the running program
// keeps what it had unless "Apply Now" took a new snapshot first.
//
// Pages are the tabs of Pages; the controls shown only in the Advanced view carry
// the property "tag" = 1. The form's code is spread over several files: the frame
// (configure_form.cpp), the settings pages (configure_form_settings.cpp), the icon
// bar (configure_form_icons.cpp) and the hot keys (configure_form_hot_keys.cpp).
#include <QDialog>
#include <QKeySequence>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/system_buffer.h"
#include "model/draw_color.h"
#include "ui/base_form.h"

class OwnerDrawCombo;
class Panel;
class PaintedBox;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;
class VesButton;

// One entry of the icon bar's list.
struct ButtonConfigType {
  QPixmap Glyph;              // the button's picture when loaded; null for a new entry
  AnsiString GlyphFile;       // picture file
  AnsiString Command;         // display name of the command
  AnsiString Macro;           // macro run instead of the command
  bool Visible = true;
  VesButton* Button = nullptr;  // the main window's button; null for a new entry
  int SortOrder = 0;
};

// One of the eight visible rows of the icon bar.
struct ButtonListType {
  AnsiString GlyphFile;
  QLabel* Image = nullptr;
  QComboBox* Func = nullptr;
  QLineEdit* Mac = nullptr;
  QCheckBox* Vis = nullptr;
  QWidget* UpDown = nullptr;
  int SortOrder = 0;
  ButtonConfigType* Entry = nullptr;  // null: the row shows nothing
};

inline constexpr int kButtonRows = 8;

// The key combination taken by the last key-down in the hot-key list, as a
// short-cut value (virtual-key code plus Shift 8192, Ctrl 16384, Alt 32768), and
// whether one was taken. Shared by every configuration form.
extern int CapturedShortCut;
extern bool ShortCutCaptured;

// Short-cut values: what a key and its modifiers make, and the key sequence of a
// value (empty for a value that names no key).
inline constexpr int kShortCutShift = 8192;
inline constexpr int kShortCutCtrl = 16384;
inline constexpr int kShortCutAlt = 32768;
int ShortCutOf(int qtKey, Qt::KeyboardModifiers modifiers);
QKeySequence ShortCutSequence(int shortCut);

class TConfigureForm : public QDialog, public TBaseForm {
 public:
  TConfigureForm(QWidget* owner, bool defaultsMode);
  ~TConfigureForm() override;

  bool DefaultsMode = false;
  SystemBuffer Snapshot;
  AnsiString BackgroundPath;
  const AnsiString HotKeySeparator = "   ";

  // Asks a file to open: (filter, default extension) to a path, "" when none was
  // chosen. A file dialog unless a test puts its own answer here.
  std::function<AnsiString(const AnsiString& filter, const AnsiString& extension)> ChooseOpenFile;

  // --- The frame ---------------------------------------------------------------------
  QTabWidget* Pages = nullptr;
  QWidget* DefaultsPage = nullptr;
  QWidget* PicturePage = nullptr;
  QWidget* StatusPage = nullptr;
  QWidget* IconPage = nullptr;
  QWidget* DigitizerSheet = nullptr;
  QWidget* MarkerSheet = nullptr;
  QWidget* HotKeysSheet = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* ApplyButton = nullptr;
  QPushButton* AdvancedButton = nullptr;
  QPushButton* BasicButton = nullptr;

  void ApplyConfiguration();
  void SetAdvancedView(bool advanced);
  void OkButtonClick();
  void ApplyButtonClick();
  void AdvancedButtonClick() { SetAdvancedView(true); }
  void BasicButtonClick() { SetAdvancedView(false); }
  // Ends the form; every end other than OK puts the snapshot back.
  void done(int result) override;
  // Whether the page is one of the tabs shown now.
  bool PageShown(QWidget* page) const;
  // Makes the page the one shown.
  void ShowPage(QWidget* page);

  // --- Status Bar page -----------------------------------------------------------------
  QCheckBox* IconShow = nullptr;
  QCheckBox* StatusShow = nullptr;
  QListWidget* PanelList = nullptr;
  void IconShowClick();
  void StatusShowClick();
  void BuildPanelList();
  void ApplyPanelList();

  // --- Background Image page -----------------------------------------------------------
  Panel* BackgroundFrame = nullptr;
  QLabel* Background = nullptr;
  QPushButton* PictLoadButton = nullptr;
  QPushButton* PictClearButton = nullptr;
  QCheckBox* StretchEnable = nullptr;
  void PictLoadButtonClick();
  void PictClearButtonClick();
  void StretchEnableClick();
  // Loads the preview from the file; false (reported, the preview unchanged) when it
  // is no picture.
  bool LoadPreview(const AnsiString& path);
  void ApplyBackground();

  // --- Program Settings page -------------------------------------------------------------
  PaintedBox* ColorPanel = nullptr;
  OwnerDrawCombo* ConfigFillCombo = nullptr;
  QComboBox* FontCombo = nullptr;
  QComboBox* ConfigWidthCombo = nullptr;
  OwnerDrawCombo* ConfigLineCombo = nullptr;
  QCheckBox* Grid = nullptr;
  QLineEdit* GridSpacing = nullptr;
  OwnerDrawCombo* ConfigLayerCombo = nullptr;
  QComboBox* ConfigSnapCombo = nullptr;
  QComboBox* ConfigUnitCombo = nullptr;
  QLineEdit* BoltEdit = nullptr;
  QCheckBox* PageGrid = nullptr;
  QCheckBox* ShowYardage = nullptr;
  QCheckBox* ShowIdObject = nullptr;
  QCheckBox* ShowVertices = nullptr;
  QCheckBox* SelectFileOnStart = nullptr;
  QCheckBox* QuickMenus = nullptr;
  QCheckBox* GlobalFileTab = nullptr;
  QCheckBox* ShowFilePath = nullptr;
  QCheckBox* VRFileSystem = nullptr;
  QCheckBox* OffsetLines = nullptr;
  QCheckBox* WhiteBackground = nullptr;
  QCheckBox* AddArrowForm = nullptr;
  QLineEdit* UndoHistoryEdit = nullptr;
  QLineEdit* FileHistoryEdit = nullptr;
  QLineEdit* DotWidthEdit = nullptr;
  QLineEdit* XarcPiecesEdit = nullptr;
  QLineEdit* NotchEdit = nullptr;
  QComboBox* StartDesignerCombo = nullptr;
  QComboBox* StartCollectionCombo = nullptr;
  QLineEdit* DimTextSizeEdit = nullptr;
  QLineEdit* DimArrowSizeEdit = nullptr;
  QLineEdit* DimLineOffsetEdit = nullptr;
  QComboBox* DimFontCombo = nullptr;
  QGroupBox* DxfUnitsBox = nullptr;
  QRadioButton* DXFInches = nullptr;
  QRadioButton* DXFCM = nullptr;
  QRadioButton* DXFMM = nullptr;
  QRadioButton* DXFOther = nullptr;
  QLineEdit* DXFEdit = nullptr;
  QCheckBox* HideDxfFormOnLoad = nullptr;

  void ShowValueEdits();
  void FillFolderCombo(QComboBox* combo, const AnsiString& folder, const AnsiString& current);
  void ShowCurrentColor();
  // The colour the sample shows, and its caption's.
  DrawColor SampleColor() const;
  void ShowDxfUnits();
  void DXFClick();
  void DXFEditChange();
  void StartDesignerComboChange();
  void StartCollectionComboChange();
  void ColorPanelClick();
  void ConfigUnitComboChange();

  // --- Marker page -----------------------------------------------------------------------
  QComboBox* ConfigModeCombo = nullptr;
  QLineEdit* MarkerWidthEdit = nullptr;
  QLineEdit* HorzStripeEdit = nullptr;
  QLineEdit* VertStripeEdit = nullptr;
  QLineEdit* HorzBaseEdit = nullptr;
  QLineEdit* VertBaseEdit = nullptr;
  QLineEdit* StyleEdit = nullptr;
  QLineEdit* MaterialEdit = nullptr;
  std::array<QLineEdit*, 3> NotesEdits{};
  QCheckBox* ShowMarkerArea = nullptr;
  QCheckBox* MarkerNestle = nullptr;
  QCheckBox* DisplayPlaidPoint = nullptr;
  void ApplyMarker();

  // --- Digitizer page ----------------------------------------------------------------------
  QComboBox* ConfigDigitCombo = nullptr;
  QLineEdit* OrigX = nullptr;
  QLineEdit* OrigY = nullptr;
  QLineEdit* Scale = nullptr;
  QLineEdit* Rotation = nullptr;
  QPushButton* ConfigureButtons = nullptr;
  void ConfigureButtonsClick();
  void ShowTabletValues();
  void ApplyDigitizer();

  // --- Icon Bar page -------------------------------------------------------------------------
  std::array<ButtonListType, kButtonRows> ButtonRows;
  // In ascending SortOrder; owned.
  std::vector<std::unique_ptr<ButtonConfigType>> ButtonList;
  int ButtonCount = 0;
  int PopupRow = 0;  // 1-8: the row whose context menu opened
  QScrollBar* ButtonScrollBar = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* DefaultsButton = nullptr;
  QMenu* IconMenu = nullptr;

  void LoadButtonList();
  void ShowButtonRows(int first);
  void StoreButtonRows();
  void SelectCommandInCombo(const AnsiString& command, QComboBox* combo);
  static bool IsUserButton(const VesButton* button);
  void RemoveUserButton(VesButton* button);
  void ApplyButtonList();
  void ImageClick(int row);
  void MacDblClick(int row);
  void ButtonScrollBarChange();
  void AddButtonClick();
  // direction -1 up, +1 down.
  void UpDownClick(int row, int direction);
  // Opens the row's context menu when its entry may be deleted; true when it opens.
  bool RowPopup(int row, const QPoint& globalPosition);
  void DeleteClick();
  void DefaultsButtonClick();

  // --- Hot Keys page -------------------------------------------------------------------------
  QListWidget* HotKeyList = nullptr;
  QPushButton* SaveShortCutButton = nullptr;
  QPushButton* LoadShortCutButton = nullptr;
  QMenuBar* MainMenu1 = nullptr;

  void FillHotKeyList();
  void ApplyHotKeys();
  AnsiString HotKeyCaption(const AnsiString& entry) const;
  AnsiString HotKeyText(const AnsiString& entry) const;
  // A key-down in the list with its Qt key and modifiers.
  void HotKeyListKeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
  // A typed character; true when it was consumed.
  bool HotKeyListKeyPress(char key);
  void HotKeyClick(int shortCut);
  void SaveShortCutButtonClick();
  void LoadShortCutButtonClick();
  // The work of Save and Load once a file is known. Save answers false, with errno
  // telling why, when the file could not be written (it is then as it was).
  bool SaveShortCuts(const AnsiString& path);
  void LoadShortCuts(const AnsiString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildSettingsPage();
  QWidget* BuildPicturePage();
  QWidget* BuildStatusPage();
  QWidget* BuildIconPage();
  QWidget* BuildDigitizerPage();
  QWidget* BuildMarkerPage();
  QWidget* BuildHotKeysPage();
  void BuildHiddenKeyMenu();
  void SetUpIconBar();
  void ShowSystemChecks();
  void FillMarkerEdits();
  void FillUndoHistoryEdits();
  void FormCreate();
  void InsertEntry(std::unique_ptr<ButtonConfigType> entry);
  void ConnectSettings();
  void SyncHiddenKeys();
  void ReportPictureError(const AnsiString& path);

  // Frees the entry and clears the rows that show it.
  void ForgetEntry(ButtonConfigType* entry);
  // The scroll bar's maximum as the list counts it (it may fall below 0).
  void SetScrollMaximum(int maximum);
  int scrollMaximum_ = 0;
  bool filling_ = false;  // controls are being filled: their change handlers stay quiet
};
