#pragma once
// TFileDialogForm: the program's own file dialog. It browses the shared and the
// user's data folders of one file-dialog record in tabs, lists the files of the
// chosen kind, suggests names while the user types, and previews a pattern by the
// picture and description files kept beside it. Save hands the description and
// picture chosen to the writer of the file (DialogAbs::SavedDescription).
#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/ansi_string.h"
#include "ui/base_form.h"

class QCheckBox;
class QComboBox;
class QItemSelectionModel;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabBar;
class QTimer;
class QToolButton;
class QTreeView;
class QFileSystemModel;
class Panel;
class VesDirType;
struct VesExtType;

// One entry of a folder listing.
struct FileListEntry {
  AnsiString Name;
  bool IsFolder = false;
  AnsiString TimeText;  // "%Y/%m/%d  %H:%M"
  AnsiString SizeText;  // bytes; "" for 0
  int Image = -1;       // picture position: 11 folder, 0-10 by extension, -1 none
};

// The picture position of a file by its extension (".VES" 9 ...); -1 for others.
int FileImageIndex(const AnsiString& name, bool isFolder);
// The record's start folder after a choice of `path`: its folder, no trailing '/'
// (the root stays "/"); a doubled separator at the end loses one.
AnsiString RememberedFolder(const AnsiString& path);

class TFileDialogForm : public QDialog, public TBaseForm {
 public:
  TFileDialogForm(QWidget* owner, const AnsiString& notes, const AnsiString& defaultName, VesDirType* kind,
                  bool openMode);
  ~TFileDialogForm() override;

  // --- Controls -------------------------------------------------------------------
  Panel* Panel1 = nullptr;
  QLabel* FileNameLabel = nullptr;
  QComboBox* FileNameCombo = nullptr;
  QLabel* FileTypeLabel = nullptr;
  QComboBox* FileTypeCombo = nullptr;
  QCheckBox* ShowExplorer = nullptr;
  // What the record says beside a proposed name (VesDirType::ProposedNameNote);
  // hidden without one.
  QLabel* NoteLabel = nullptr;
  QPushButton* OpenButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* PDFButton = nullptr;
  QPushButton* HTMLButton = nullptr;
  Panel* Panel2 = nullptr;
  Panel* PicturePanel = nullptr;
  QLabel* FilePicture = nullptr;
  QPlainTextEdit* FileText = nullptr;
  Panel* ExplorerPane = nullptr;
  QTreeView* FileTree = nullptr;
  QTabBar* FileTab = nullptr;
  QLineEdit* PathEdit = nullptr;
  QToolButton* BackButton = nullptr;
  QToolButton* UpButton = nullptr;
  QComboBox* ChangeDisplay = nullptr;
  QToolButton* NewDirectoryButton = nullptr;
  QToolButton* RevealButton = nullptr;
  QStackedWidget* FileView = nullptr;  // the icon and list styles, and the details
  QTimer* Timer1 = nullptr;

  // --- Fields ---------------------------------------------------------------------
  int PictureStep = 1;
  AnsiString PreviewBase;
  VesDirType* Kind = nullptr;
  AnsiString CollectionsRoot;
  AnsiString CollectionsCaption;
  AnsiString SharedFolder;
  AnsiString SharedCaption;
  AnsiString UserFolder;
  AnsiString UserCaption;
  AnsiString UserDesignersFolder;
  bool OpenMode = true;
  AnsiString DefaultName;
  AnsiString Notes;
  AnsiString ChosenPath;
  AnsiString PicturePath;
  AnsiString HtmlPath;
  AnsiString PdfPath;
  AnsiString CurrentFolder;
  std::deque<AnsiString> BackHistory;

  // Asks the name of a new folder; empty for none. A plain input box by default.
  std::function<AnsiString(const AnsiString& proposed)> AskFolderName;
  // Asks a JPEG picture to go with a saved file; empty for none.
  std::function<AnsiString()> AskPicture;

  // --- Operations -----------------------------------------------------------------
  // Shows the caller's request (translated) in the empty name box.
  void ShowPrompt(const AnsiString& prompt);
  bool GoToFolder(const AnsiString& path);
  void ShowStart();
  void FillFileList(const AnsiString& folder);
  bool FileFits(const AnsiString& name) const;
  bool TableNameFits(const AnsiString& path) const;
  bool ShowPreview(const AnsiString& base, const VesExtType* fallback);
  // Save mode: the description of the file `base` names (its ".txt"), or the memo's
  // own text; see ShowPreview.
  void ShowDescriptionOf(const AnsiString& base);
  // The file a save of the name in the box writes; "" when the box names none (or
  // a folder).
  AnsiString NamedSavePath() const;
  // Save mode: previews the file that a save of the name in the box would replace,
  // as a click on it does; false when the name names no existing file.
  bool PreviewNamedFile();
  void ShowFolderPreview(const AnsiString& folder);
  void ShowPicture(const class QImage& image);
  void RememberFolder(const AnsiString& path);
  AnsiString WithTypeExtension(const AnsiString& name) const;
  // The file a save of the typed name writes (the kind's extension given); "" when
  // the text names no file.
  AnsiString SavePathOf(const AnsiString& typed) const;
  // A typed name, folder or path taken from the current folder unless it begins
  // with '/'; normalised.
  AnsiString TypedPath(const AnsiString& typed) const;
  // Opens what the typed text names: a folder is entered (false), an existing file
  // (also with the kinds' extensions added) is chosen and ends the dialog (true);
  // anything else is reported and the dialog stays (false).
  bool OpenTypedPath(const AnsiString& typed);
  bool IsCollectionRoot(const AnsiString& path) const;

  // The listing shown, in list order.
  const std::vector<FileListEntry>& Entries() const { return entries_; }
  // The view style: 0 large icon, 1 small icon, 2 list, 3 details.
  int ViewStyle() const { return viewStyle_; }
  // Selects the entry of that name as if clicked (false when none).
  bool ClickEntry(const AnsiString& name);
  bool DoubleClickEntry(const AnsiString& name);

  // Keeps the dialog, its frame included, within the available area of its screen:
  // smaller where it would not fit, and moved into the area when it has a position
  // of its own.
  void FitToScreen();
  void setVisible(bool visible) override;

  // --- Handlers -------------------------------------------------------------------
  void FileTabChange();
  void BackButtonClick();
  void UpButtonClick();
  void ShowExplorerClick();
  void FileViewClick();
  void FileViewDblClick();
  void OpenButtonClick();
  // False when the user declined to replace an existing file (the dialog stays).
  bool SaveButtonClick();
  void FileNameChange();
  // The name box edited (typed, completed, picked): a file it names shows its
  // description and picture as a click on it does (PreviewNamedFile); a file's
  // description shown goes back to the box's own text once the name no longer
  // names that file.
  void FileNameEdited();
  void FileNameComboChange();
  void FileTypeComboChange();
  void Timer1Timer();
  void FilePictureClick();
  void NewDirectoryButtonClick();
  void ChangeDisplayChange(int style);
  void RevealButtonClick();
  void PDFButtonClick();
  void HTMLButtonClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildTabs();
  // Chooses the tab that holds the folder shown: the shared (collections) or the
  // user's tab when its tree holds it, else a tab named after the folder.
  void ShowFolderTab();
  // The shared, collections or user's tab of that caption; -1 when not shown.
  int RootTabIndex(const AnsiString& caption) const;
  int FocusedRow() const;
  void FormClose();

  std::vector<FileListEntry> entries_;
  std::vector<AnsiString> fittingFiles_;  // names of the listed files, for the suggestions
  QStandardItemModel* model_ = nullptr;
  QListView* iconView_ = nullptr;
  class QTreeView* detailView_ = nullptr;
  QFileSystemModel* treeModel_ = nullptr;
  int viewStyle_ = 0;
  bool closed_ = false;
  // Save mode, once the path ("" for none) no longer names the file looked at
  // (any extension: its description and picture are named after its base): the
  // memo shows its own text again, or keeps what was typed over the file's
  // description as the user's own, and the file's picture leaves the picture box.
  void LeavePreviewUnlessNamed(const AnsiString& path);

  // The name box: the name in it, and a name the program puts there. A name whose
  // bytes are no text (of an old archive or another system) shows otherwise than it
  // is kept; left as it was put there, it comes back with its own bytes.
  AnsiString BoxName() const;
  void ShowBoxName(const AnsiString& name);
  AnsiString boxName_;  // the name last put in the box by the program

  // Save mode: the memo's own text, kept while a file's description is shown.
  QString ownText_;
  QString previewedText_;
  AnsiString previewedBase_;  // the file whose description is shown, without extension
  AnsiString pictureBase_;    // save mode: the file whose own picture is shown, likewise
  bool previewShown_ = false;
};

// The dialog service's file questions: the standard dialog when the user asked for
// it, else the program's own. The chosen full path, or "" when cancelled. Notes
// equal to kSaveFilePrompt are the prompt, and the current drawing's notes the
// description.
AnsiString AskSaveFileWithForm(VesDirType& kind, const AnsiString& notes, const AnsiString& defaultName);
AnsiString AskOpenFileWithForm(VesDirType& kind, const AnsiString& cancelCaption);
