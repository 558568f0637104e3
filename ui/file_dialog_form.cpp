#include "ui/file_dialog_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "core/dialog_abs.h"
#include "core/file_kinds.h"
#include "core/mouse_guard.h"
#include "core/system_abstract.h"
#include "foundation/collation.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/regular_exp.h"
#include "foundation/text_helpers.h"
#include "foundation/folder_iteration.h"
#include "foundation/measure_table.h"
#include "foundation/text_helpers.h"
#include "model/drawing.h"
#include "ui/components.h"
#include "ui/dialog_imp.h"
#include "ui/qt_text.h"
#include "ui/translate.h"

namespace {

constexpr int kPictureSide = 250;
constexpr int kEntryRole = Qt::UserRole + 1;  // the entry's position in the listing

AnsiString WithoutTrailingSlash(AnsiString path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool FileExists(const AnsiString& path) { return PathIsFile(path); }

// Whether the folder is the root or lies below it (both with or without a trailing
// separator); never for an empty root.
bool InTree(const AnsiString& folder, const AnsiString& root) {
  const AnsiString base = WithoutTrailingSlash(root);
  const AnsiString path = WithoutTrailingSlash(folder);
  if (base.empty() || path.size() < base.size() || path.compare(0, base.size(), base) != 0) return false;
  return path.size() == base.size() || base == "/" || path[base.size()] == '/';
}

// The user's own file name in a typed text: "folder/name" or just "name".
void SplitTypedName(const AnsiString& text, AnsiString& folder, AnsiString& name) {
  const auto slash = text.rfind('/');
  if (slash != AnsiString::npos && slash + 1 < text.size()) {
    folder = slash == 0 ? AnsiString("/") : text.substr(0, slash);
    name = text.substr(slash + 1);
  } else {
    folder.clear();
    name = text;
  }
}

// The folder tree's model; a name cut by the pane's width shows whole as a tooltip.
class FolderTreeModel : public QFileSystemModel {
 public:
  using QFileSystemModel::QFileSystemModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::ToolTipRole && index.isValid()) return fileName(index);
    return QFileSystemModel::data(index, role);
  }
};

// A one-line label that shows as much of its text as its width holds, both ends
// kept, and the whole text as its tooltip when cut: a text naming a file may be
// longer than any screen is wide.
class ElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    setToolTip(shown == text() ? QString() : text());
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
  }
};

QString KindFilterText(const VesExtType& kind) {
  return ToQt(Translate(kind.Description) + " (*." + kind.Extension + ")");
}

}  // namespace

int FileImageIndex(const AnsiString& name, bool isFolder) {
  if (isFolder) return 11;
  static const char* const kExtensions[] = {".BAK", ".DXF", ".GRD", ".KEY", ".HPGL", ".MIF",
                                            ".LIB", ".MMT", ".MTB", ".VES",  ".MAC"};
  const AnsiString extension = UpperCaseText(ExtensionOf(name));
  for (int i = 0; i < 11; ++i)
    if (extension == kExtensions[i]) return i;
  return -1;
}

AnsiString RememberedFolder(const AnsiString& path) {
  AnsiString folder = FolderPart(path);
  if (folder.empty() && !path.empty() && path.front() == '/') folder = "/";
  folder = WithoutTrailingSlash(folder);
  if (folder.size() >= 2 && folder.find("//") != AnsiString::npos) folder.pop_back();
  return folder;
}

// --- Construction -------------------------------------------------------------------

TFileDialogForm::TFileDialogForm(QWidget* owner, const AnsiString& notes, const AnsiString& defaultName,
                                 VesDirType* kind, bool openMode)
    : QDialog(owner), TBaseForm(this, "FileDialogForm"), Kind(kind), OpenMode(openMode), Notes(notes) {
  BuildControls();
  AskFolderName = [this](const AnsiString& proposed) {
    bool ok = false;
    const QString name = QInputDialog::getText(this, ToQt(Translate("Directory Name")), ToQt(Translate("Name")),
                                               QLineEdit::Normal, ToQt(proposed), &ok);
    return ok ? FileNameFromQt(name) : AnsiString();
  };
  AskPicture = [this] {
    return FileNameFromQt(QFileDialog::getOpenFileName(this, ToQt(Translate("Picture")), ToQt(CurrentFolder),
                                               "JPEG Image File (*.jpg)"));
  };
  if (Kind) {
    ForceFolder(SharedSubfolderPath(Kind->FolderName));
    ForceFolder(UserSubfolderPath(Kind->FolderName));
  }
  const int style = SystemObject ? SystemObject->FileDisplayIconType : -1;
  ChangeDisplay->setCurrentIndex(style >= 0 && style <= 3 ? style : 0);
  ChangeDisplayChange(ChangeDisplay->currentIndex());
  UpButton->setToolTip(ToQt(Translate("Directory Up")));
  BackButton->setToolTip(ToQt(Translate("Back")));
  RevealButton->setToolTip(ToQt(Translate("Show the folder")));
  NewDirectoryButton->setToolTip(ToQt(Translate("Create Folder")));
  model_->setHorizontalHeaderLabels(
      {ToQt(Translate("File Name")), ToQt(Translate("Modified")), ToQt(Translate("File Size"))});
  if (OpenMode) {
    SaveButton->hide();
    OpenButton->setDefault(true);
    FileText->setReadOnly(true);
    if (Kind) setWindowTitle(ToQt(Translate(Kind->OpenTitle)));
    if (Kind && Kind->Kinds.size() == 1) {
      FileTypeCombo->hide();
      FileTypeLabel->hide();
    }
  } else {
    OpenButton->hide();
    SaveButton->setDefault(true);
    // The memo is the description of the file being saved: the notes handed in,
    // whatever files are looked at on the way.
    FileText->setPlainText(ToQt(RemoveCarriageReturns(Notes)));
    if (Kind) setWindowTitle(ToQt(Translate(Kind->SaveTitle)));
    if (Kind && !Kind->ProposedNameNote.empty()) {
      NoteLabel->setText(ToQt(Kind->ProposedNameNote));
      NoteLabel->show();
    }
    if (!defaultName.empty()) {
      DefaultName = defaultName;
      // A drawing never saved proposes no name.
      const AnsiString& noName = DefaultFileName;
      if (defaultName != noName && FileNamePart(defaultName) != noName) ShowBoxName(FileNamePart(defaultName));
    }
  }
  if (Kind) CollectionsRoot = Kind->CollectionsRoot;
  if (Kind) SharedFolder = SharedSubfolderPath(Kind->FolderName);
  if (Kind) UserFolder = UserSubfolderPath(Kind->FolderName);
  UserDesignersFolder = UserSubfolderPath("Designers");
  SharedCaption = Translate("Shared Files");
  // The user's tab is named after the login name; without one ($USER unset, as
  // in a container or a service) it takes the personal folder's name, never a
  // blank.
  UserCaption = CurrentUserName();
  if (UserCaption.empty()) UserCaption = Translate(PersonalFilesName);
  BuildTabs();
  // A record may offer every kind at once as its first choice.
  if (Kind && !Kind->AllKindsText.empty()) FileTypeCombo->addItem(ToQt(Translate(Kind->AllKindsText)));
  if (Kind)
    for (const VesExtType* k : Kind->Kinds) FileTypeCombo->addItem(KindFilterText(*k));
  FileTypeCombo->setCurrentIndex(0);
  // A name proposed with the extension of another of the record's kinds (the export
  // a recovered backup backs up) is offered as that kind, so that saving it as
  // proposed writes the file it names.
  if (!OpenMode && Kind && !DefaultName.empty())
    if (const VesExtType* kind = Kind->FindKindByExtension(ExtensionOf(DefaultName))) {
      const auto at = std::find(Kind->Kinds.begin(), Kind->Kinds.end(), kind);
      FileTypeCombo->setCurrentIndex(static_cast<int>(at - Kind->Kinds.begin()) +
                                     (Kind->AllKindsText.empty() ? 0 : 1));
    }
  FinishDesign();
  ShowStart();
  // Typing goes to the name.
  FileNameCombo->setFocus();
}

void TFileDialogForm::ShowPrompt(const AnsiString& prompt) {
  if (FileNameCombo->lineEdit()) FileNameCombo->lineEdit()->setPlaceholderText(ToQt(Translate(prompt)));
}

TFileDialogForm::~TFileDialogForm() {
  if (!closed_) FormClose();
}

void TFileDialogForm::BuildControls() {
  resize(970, 457);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* middle = new QSplitter(Qt::Horizontal, this);
  middle->setObjectName("MiddleSplit");

  Panel2 = new Panel(middle);
  Panel2->setObjectName("Panel2");
  Panel2->SetPanelWidth(254);
  auto* left = new QVBoxLayout(Panel2);
  PicturePanel = new Panel(Panel2);
  PicturePanel->setObjectName("PicturePanel");
  PicturePanel->setFixedSize(kPictureSide, kPictureSide);
  FilePicture = new QLabel(PicturePanel);
  FilePicture->setObjectName("FilePicture");
  FilePicture->setScaledContents(true);
  FilePicture->setGeometry(0, 0, kPictureSide, kPictureSide);
  FilePicture->installEventFilter(this);
  left->addWidget(PicturePanel);
  FileText = new QPlainTextEdit(Panel2);
  FileText->setObjectName("FileText");
  left->addWidget(FileText);

  auto* right = new QWidget(middle);
  right->setObjectName("Panel3");
  auto* rightRow = new QHBoxLayout(right);
  rightRow->setContentsMargins(0, 0, 0, 0);
  auto* rightSplit = new QSplitter(Qt::Horizontal, right);
  rightSplit->setObjectName("Splitter");
  ExplorerPane = new Panel(rightSplit);
  ExplorerPane->setObjectName("ExplorerPane");
  ExplorerPane->SetPanelWidth(220);
  ExplorerPane->setMinimumWidth(60);
  auto* explorerColumn = new QVBoxLayout(ExplorerPane);
  explorerColumn->setContentsMargins(0, 0, 0, 0);
  FileTree = new QTreeView(ExplorerPane);
  FileTree->setObjectName("FileTree");
  treeModel_ = new FolderTreeModel(this);
  treeModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  treeModel_->setRootPath("/");
  FileTree->setModel(treeModel_);
  for (int c = 1; c < treeModel_->columnCount(); ++c) FileTree->hideColumn(c);
  FileTree->header()->hide();
  // Whole names: the column grows with the longest name shown and the pane scrolls.
  FileTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  FileTree->header()->setStretchLastSection(false);
  explorerColumn->addWidget(FileTree);
  connect(FileTree, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    const AnsiString folder = FileNameFromQt(treeModel_->filePath(index));
    if (folder != FullPath(CurrentFolder)) GoToFolder(folder);
  });

  auto* listSide = new QWidget(rightSplit);
  auto* listColumn = new QVBoxLayout(listSide);
  listColumn->setContentsMargins(0, 0, 0, 0);
  FileTab = new QTabBar(listSide);
  FileTab->setObjectName("FileTab");
  // A folder's tab may be named after a long folder name.
  FileTab->setElideMode(Qt::ElideMiddle);
  FileTab->setUsesScrollButtons(true);
  FileTab->installEventFilter(this);
  listColumn->addWidget(FileTab);
  auto* panel4 = new Panel(listSide);
  panel4->setObjectName("Panel4");
  panel4->SetPanelHeight(41);
  auto* tools = new QHBoxLayout(panel4);
  tools->setContentsMargins(2, 2, 2, 2);
  auto* look = new QLabel("Look in:", panel4);
  look->setObjectName("CaptionLabell");
  tools->addWidget(look);
  PathEdit = new QLineEdit(panel4);
  PathEdit->setObjectName("PathEdit");
  PathEdit->setReadOnly(true);
  tools->addWidget(PathEdit, 1);
  const auto toolButton = [&](const char* name, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(panel4);
    button->setObjectName(name);
    button->setIcon(style()->standardIcon(icon));
    tools->addWidget(button);
    return button;
  };
  BackButton = toolButton("BackButton", QStyle::SP_ArrowBack);
  UpButton = toolButton("UpButton", QStyle::SP_FileDialogToParent);
  ChangeDisplay = new QComboBox(panel4);
  ChangeDisplay->setObjectName("ChangeDisplay");
  ChangeDisplay->addItems({"Large Icon", "Small Icon", "List", "Details"});
  tools->addWidget(ChangeDisplay);
  NewDirectoryButton = toolButton("NewDirectoryButton", QStyle::SP_FileDialogNewFolder);
  RevealButton = toolButton("RevealButton", QStyle::SP_DirOpenIcon);
  listColumn->addWidget(panel4);

  model_ = new QStandardItemModel(0, 3, this);
  FileView = new QStackedWidget(listSide);
  FileView->setObjectName("FileView");
  iconView_ = new QListView(FileView);
  iconView_->setModel(model_);
  iconView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A name too long for its cell keeps both ends, so that names alike at the start
  // still differ; the whole name is its tooltip.
  iconView_->setTextElideMode(Qt::ElideMiddle);
  detailView_ = new QTreeView(FileView);
  detailView_->setModel(model_);
  detailView_->setRootIsDecorated(false);
  detailView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  detailView_->setSelectionModel(iconView_->selectionModel());
  detailView_->header()->resizeSection(0, 260);
  detailView_->setTextElideMode(Qt::ElideMiddle);
  FileView->addWidget(iconView_);
  FileView->addWidget(detailView_);
  listColumn->addWidget(FileView, 1);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(iconView_), static_cast<QAbstractItemView*>(detailView_)}) {
    connect(view, &QAbstractItemView::clicked, this, [this] { FileViewClick(); });
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { FileViewDblClick(); });
  }
  rightRow->addWidget(rightSplit);
  outer->addWidget(middle, 1);

  Panel1 = new Panel(this);
  Panel1->setObjectName("Panel1");
  Panel1->SetPanelHeight(81);
  auto* bottom = new QGridLayout(Panel1);
  FileNameLabel = new QLabel("File &name:", Panel1);
  FileNameLabel->setObjectName("FileNameLabel");
  FileNameCombo = new QComboBox(Panel1);
  FileNameCombo->setObjectName("FileNameCombo");
  FileNameCombo->setEditable(true);
  FileNameCombo->setInsertPolicy(QComboBox::NoInsert);
  // The box takes the width the dialog gives it, whatever the length of the names
  // it holds: the name scrolls in it, whole, and the suggestions keep both ends.
  FileNameCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FileNameCombo->setMinimumContentsLength(16);
  FileNameCombo->view()->setTextElideMode(Qt::ElideMiddle);
  FileNameLabel->setBuddy(FileNameCombo);
  FileTypeLabel = new QLabel("File &type:", Panel1);
  FileTypeLabel->setObjectName("FileTypeLabel");
  FileTypeCombo = new QComboBox(Panel1);
  FileTypeCombo->setObjectName("FileTypeCombo");
  FileTypeLabel->setBuddy(FileTypeCombo);
  ShowExplorer = new QCheckBox("Show Explorer tree", Panel1);
  ShowExplorer->setObjectName("ShowExplorer");
  OpenButton = new QPushButton("Open", Panel1);
  OpenButton->setObjectName("OpenButton");
  SaveButton = new QPushButton("Save", Panel1);
  SaveButton->setObjectName("SaveButton");
  SaveButton->setEnabled(false);
  CancelButton = new QPushButton("Cancel", Panel1);
  CancelButton->setObjectName("CancelButton");
  PDFButton = new QPushButton("View PDF", Panel1);
  PDFButton->setObjectName("PDFButton");
  HTMLButton = new QPushButton("View HTML", Panel1);
  HTMLButton->setObjectName("HTMLButton");
  bottom->addWidget(FileNameLabel, 0, 0);
  bottom->addWidget(FileNameCombo, 0, 1);
  bottom->addWidget(OpenButton, 0, 2);
  bottom->addWidget(SaveButton, 0, 2);
  bottom->addWidget(PDFButton, 0, 3);
  bottom->addWidget(FileTypeLabel, 1, 0);
  bottom->addWidget(FileTypeCombo, 1, 1);
  bottom->addWidget(CancelButton, 1, 2);
  bottom->addWidget(HTMLButton, 1, 3);
  // The note beside a proposed name names a file: it takes the room the check box
  // leaves and is cut in the middle where that is too narrow.
  auto* noteRow = new QHBoxLayout;
  noteRow->addWidget(ShowExplorer);
  NoteLabel = new ElidedLabel(Panel1);
  NoteLabel->setObjectName("NoteLabel");
  NoteLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  NoteLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  NoteLabel->hide();
  noteRow->addWidget(NoteLabel, 1);
  bottom->addLayout(noteRow, 2, 1, 1, 3);
  bottom->setColumnStretch(1, 1);
  outer->addWidget(Panel1);
  middle->setSizes({254, 700});
  rightSplit->setSizes({220, 480});
  rightSplit->setChildrenCollapsible(false);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(5000);
  Timer1->start();

  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(FileTab, &QTabBar::currentChanged, this, [this] { FileTabChange(); });
  connect(BackButton, &QToolButton::clicked, this, [this] { BackButtonClick(); });
  connect(UpButton, &QToolButton::clicked, this, [this] { UpButtonClick(); });
  connect(ShowExplorer, &QCheckBox::clicked, this, [this] { ShowExplorerClick(); });
  connect(ChangeDisplay, qOverload<int>(&QComboBox::activated), this, [this](int i) { ChangeDisplayChange(i); });
  connect(NewDirectoryButton, &QToolButton::clicked, this, [this] { NewDirectoryButtonClick(); });
  connect(RevealButton, &QToolButton::clicked, this, [this] { RevealButtonClick(); });
  connect(PDFButton, &QPushButton::clicked, this, [this] { PDFButtonClick(); });
  connect(HTMLButton, &QPushButton::clicked, this, [this] { HTMLButtonClick(); });
  connect(OpenButton, &QPushButton::clicked, this, [this] { OpenButtonClick(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] {
    if (SaveButtonClick()) accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
  connect(FileNameCombo, &QComboBox::editTextChanged, this, [this] { FileNameEdited(); });
  connect(FileNameCombo, qOverload<int>(&QComboBox::activated), this, [this] { FileNameComboChange(); });
  connect(FileTypeCombo, qOverload<int>(&QComboBox::activated), this, [this] { FileTypeComboChange(); });
}

void TFileDialogForm::BuildTabs() {
  const QSignalBlocker quiet(FileTab);
  while (FileTab->count() > 0) FileTab->removeTab(0);
  const AnsiString wanted = Kind ? Kind->UserText : AnsiString();
  // A personal record names its tab by the login name, "" when there is none.
  const bool wantsUser = wanted == UserCaption || wanted == CurrentUserName();
  int selected = -1;
  const auto add = [&](const AnsiString& caption, bool select) {
    const int index = FileTab->addTab(ToQt(caption));
    if (select && selected < 0) selected = index;
  };
  if (!CollectionsRoot.empty()) {
    CollectionsCaption = Translate("Collections");
    add(CollectionsCaption, wanted == CollectionsCaption);
    if (!FolderIsEmpty(UserDesignersFolder)) add(UserCaption, wantsUser);
  } else {
    const bool showShared = (SystemObject && SystemObject->ShowFileGlobalTab) ||
                            Translate(wanted) == SharedCaption || !FolderIsEmpty(SharedFolder);
    if (showShared) add(SharedCaption, wanted == SharedCaption);
    if (!OpenMode || !FolderIsEmpty(UserFolder) || !showShared) add(UserCaption, wantsUser);
  }
  FileTab->setCurrentIndex(selected >= 0 ? selected : 0);
  // The column's layout would otherwise keep the height of the empty bar it was
  // given before the tabs came: the tabs showed with no height at all.
  FileTab->setMinimumHeight(FileTab->sizeHint().height());
}

// --- Navigation ---------------------------------------------------------------------

void TFileDialogForm::FileTabChange() {
  if (FileTab->count() == 0) return;
  if (FileTab->currentIndex() < 0) FileTab->setCurrentIndex(0);
  // The tab of a folder outside the tabs' trees goes back to that folder.
  const QVariant folder = FileTab->tabData(FileTab->currentIndex());
  if (folder.isValid()) {
    GoToFolder(folder.toByteArray().toStdString());
    return;
  }
  const AnsiString caption = FromQt(FileTab->tabText(FileTab->currentIndex()));
  if (!CollectionsRoot.empty()) {
    if (caption == CollectionsCaption) GoToFolder(CollectionsRoot);
    else if (caption == UserCaption) GoToFolder(UserDesignersFolder);
  } else {
    if (caption == SharedCaption) GoToFolder(SharedFolder);
    else if (caption == UserCaption) GoToFolder(UserFolder);
  }
}

void TFileDialogForm::ShowStart() {
  const bool show = SystemObject && SystemObject->GetShowFilePath();
  ShowExplorer->setChecked(show);
  ShowExplorerClick();
  FileTabChange();
  // The folder of the drawing's own file when it has one; otherwise the folder this
  // kind of file was last opened from or saved to, as the record keeps it (a drawing
  // without a file of its own is still "NONAME.VES", a name without a folder).
  const AnsiString folder = RememberedFolder(DefaultName);
  if (!folder.empty()) {
    GoToFolder(folder);
  } else if (Kind && (!OpenMode || CurrentFolder.empty() || !FolderIsEmpty(Kind->StartFolder))) {
    // An empty start folder is not worth leaving a tab's files for when opening:
    // a new user's own folder is empty while the shared tab shows what came with
    // the program.
    GoToFolder(Kind->StartFolder);
  }
  // A bare name is previewed in the folder shown, where it would be saved.
  if (!DefaultName.empty())
    ShowPreview(RemoveExtension(PathInFolder(CurrentFolder, DefaultName), false),
                Kind ? Kind->FindKindByExtension(ExtensionOf(DefaultName)) : nullptr);
}

bool TFileDialogForm::GoToFolder(const AnsiString& path) {
  if (path.empty() || path == CurrentFolder) return false;
  {
    const QSignalBlocker quiet(FileNameCombo);
    const QString text = FileNameCombo->currentText();
    FileNameCombo->clear();
    FileNameCombo->setEditText(text);
  }
  OpenButton->setEnabled(false);
  if (!CurrentFolder.empty()) BackHistory.push_back(CurrentFolder);
  CurrentFolder = path;
  if (FolderExists(path)) {
    const QModelIndex index = treeModel_->index(ToQt(path));
    if (index.isValid()) FileTree->setCurrentIndex(index);
  }
  ShowFolderPreview(path);
  FillFileList(path);
  const AnsiString trimmed = WithoutTrailingSlash(path);
  const auto slash = trimmed.rfind('/');
  PathEdit->setText(ToQt(slash != AnsiString::npos && slash + 1 < trimmed.size() ? trimmed.substr(slash + 1) : path));
  PathEdit->setToolTip(ToQt(trimmed));
  ShowFolderTab();
  // The name in the box may name a file of this folder.
  PreviewNamedFile();
  return true;
}

int TFileDialogForm::RootTabIndex(const AnsiString& caption) const {
  for (int i = 0; i < FileTab->count(); ++i)
    if (!FileTab->tabData(i).isValid() && FromQt(FileTab->tabText(i)) == caption) return i;
  return -1;
}

void TFileDialogForm::ShowFolderTab() {
  const QSignalBlocker quiet(FileTab);
  int folderTab = -1;
  for (int i = 0; i < FileTab->count() && folderTab < 0; ++i)
    if (FileTab->tabData(i).isValid()) folderTab = i;
  // The tabs' trees in the tabs' order; the first tab whose tree holds the folder
  // is chosen, and shown when it was hidden (an empty folder's tab).
  const bool collections = !CollectionsRoot.empty();
  const std::pair<AnsiString, AnsiString> roots[] = {
      {collections ? CollectionsCaption : SharedCaption, collections ? CollectionsRoot : SharedFolder},
      {UserCaption, collections ? UserDesignersFolder : UserFolder}};
  for (std::size_t r = 0; r < std::size(roots); ++r) {
    const auto& [caption, root] = roots[r];
    if (!InTree(CurrentFolder, root)) continue;
    if (folderTab >= 0) FileTab->removeTab(folderTab);
    int index = RootTabIndex(caption);
    if (index < 0) index = FileTab->insertTab(r == 0 ? 0 : RootTabIndex(roots[0].first) + 1, ToQt(caption));
    FileTab->setCurrentIndex(index);
    return;
  }
  // Elsewhere: a tab named after the folder, so that no tab claims a folder it does
  // not hold (the shared tab over the user's own folder). Its whole path is shown
  // where its name would read as another tab's.
  const AnsiString path = WithoutTrailingSlash(CurrentFolder);
  AnsiString caption = FileNamePart(path);
  if (caption.empty() || RootTabIndex(caption) >= 0) caption = path;
  if (folderTab < 0) folderTab = FileTab->addTab(QString());
  FileTab->setTabText(folderTab, ToQt(caption));
  // The folder's own bytes: a name that is no text comes back as it is.
  FileTab->setTabData(folderTab, QByteArray::fromStdString(CurrentFolder));
  FileTab->setTabToolTip(folderTab, ToQt(path));
  FileTab->setCurrentIndex(folderTab);
}

void TFileDialogForm::BackButtonClick() {
  if (BackHistory.empty()) return;
  const AnsiString target = BackHistory.back();
  BackHistory.pop_back();
  if (GoToFolder(target)) BackHistory.pop_back();
}

void TFileDialogForm::UpButtonClick() { GoToFolder(FolderOfPath(WithoutTrailingSlash(CurrentFolder))); }

void TFileDialogForm::ShowExplorerClick() { ExplorerPane->setVisible(ShowExplorer->isChecked()); }

// --- The list -----------------------------------------------------------------------

bool TFileDialogForm::TableNameFits(const AnsiString& path) const {
  if (!Kind || Kind->RequiredTableName.empty()) return true;
  MmtData table;
  return ReadMeasurementTable(table, path) && table.Name == Kind->RequiredTableName;
}

bool TFileDialogForm::FileFits(const AnsiString& name) const {
  if (!Kind || !Kind->ExtensionMatches(FileTypeCombo->currentIndex(), ExtensionOf(name))) return false;
  return Kind->RequiredTableName.empty() || TableNameFits(JoinPath(CurrentFolder, name));
}

void TFileDialogForm::FillFileList(const AnsiString& folder) {
  entries_.clear();
  fittingFiles_.clear();
  EachFileDir walk(folder);
  while (walk.Step()) {
    const bool isFolder = walk.EntryIsFolder();
    const AnsiString name = walk.EntryName();
    if (!isFolder && !FileFits(name)) continue;
    if (!isFolder) fittingFiles_.push_back(name);
    entries_.push_back({name, isFolder, walk.EntryTimeText(), walk.EntrySizeText(), FileImageIndex(name, isFolder)});
  }
  // Every entry shares the folder, so its upper-cased name orders it as its full
  // path would; each key is made once.
  std::vector<std::pair<AnsiString, std::size_t>> keys;
  keys.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) keys.emplace_back(UpperCaseText(entries_[i].Name), i);
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    const FileListEntry& x = entries_[a.second];
    const FileListEntry& y = entries_[b.second];
    if (x.IsFolder != y.IsFolder) return x.IsFolder;
    const int order = CollateCompare(a.first, b.first);
    return order != 0 ? order < 0 : x.Name < y.Name;
  });
  std::vector<FileListEntry> sorted;
  sorted.reserve(entries_.size());
  for (const auto& key : keys) sorted.push_back(std::move(entries_[key.second]));
  entries_ = std::move(sorted);
  FileNameChange();

  model_->removeRows(0, model_->rowCount());
  const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
  model_->setRowCount(static_cast<int>(entries_.size()));
  for (int row = 0; row < static_cast<int>(entries_.size()); ++row) {
    const FileListEntry& entry = entries_[static_cast<std::size_t>(row)];
    auto* name = new QStandardItem(ToQt(entry.Name));
    name->setData(row, kEntryRole);
    name->setToolTip(ToQt(entry.Name));
    if (entry.Image >= 0) name->setIcon(entry.IsFolder ? folderIcon : fileIcon);
    model_->setItem(row, 0, name);
    model_->setItem(row, 1, new QStandardItem(ToQt(entry.TimeText)));
    model_->setItem(row, 2, new QStandardItem(ToQt(entry.SizeText)));
  }
}

void TFileDialogForm::FileNameChange() {
  // Without regard to the case of the core's own letters; the bytes kept of other
  // characters must match as they are.
  const AnsiString typed = FileNameKey(BoxName());
  std::vector<AnsiString> shown;
  for (const AnsiString& name : fittingFiles_)
    if (typed.empty() || FileNameKey(name).find(typed) != AnsiString::npos) shown.push_back(name);
  std::sort(shown.begin(), shown.end(), CollateLess());
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  {
    const QSignalBlocker quiet(FileNameCombo);
    const QString text = FileNameCombo->currentText();
    const int cursor = FileNameCombo->lineEdit() ? FileNameCombo->lineEdit()->cursorPosition() : 0;
    QStringList items;
    items.reserve(static_cast<qsizetype>(shown.size()));
    for (const AnsiString& name : shown) items.append(ToQt(name));
    FileNameCombo->clear();
    FileNameCombo->addItems(items);
    FileNameCombo->setEditText(text);
    if (FileNameCombo->lineEdit()) FileNameCombo->lineEdit()->setCursorPosition(cursor);
  }
  SaveButton->setEnabled(!FileNameCombo->currentText().isEmpty());
  // A typed name, folder or path can be opened as well as a picked one.
  if (OpenMode && !FileNameCombo->currentText().trimmed().isEmpty()) OpenButton->setEnabled(true);
}

void TFileDialogForm::FileNameComboChange() {
  const QString picked = FileNameCombo->currentText();
  for (const FileListEntry& entry : entries_)
    if (!entry.IsFolder && ToQt(entry.Name) == picked) boxName_ = entry.Name;
  FileNameChange();
  for (int row = 0; row < model_->rowCount(); ++row)
    if (model_->item(row, 0)->text() == picked) iconView_->setCurrentIndex(model_->index(row, 0));
}

int TFileDialogForm::FocusedRow() const {
  const QModelIndex index = iconView_->selectionModel()->currentIndex();
  return index.isValid() ? index.row() : -1;
}

bool TFileDialogForm::ClickEntry(const AnsiString& name) {
  for (int row = 0; row < model_->rowCount(); ++row) {
    if (model_->item(row, 0)->text() != ToQt(name)) continue;
    iconView_->setCurrentIndex(model_->index(row, 0));
    FileViewClick();
    return true;
  }
  return false;
}

bool TFileDialogForm::DoubleClickEntry(const AnsiString& name) {
  if (!ClickEntry(name)) return false;
  FileViewDblClick();
  return true;
}

void TFileDialogForm::FileViewClick() {
  const int row = FocusedRow();
  OpenButton->setEnabled(true);
  if (row < 0) {
    ShowFolderPreview(CurrentFolder);
    return;
  }
  const FileListEntry& entry = entries_[static_cast<std::size_t>(row)];
  const AnsiString path = JoinPath(CurrentFolder, entry.Name);
  if (entry.IsFolder) {
    ShowFolderPreview(path);
    return;
  }
  ChosenPath = path;
  const VesExtType* kind = Kind ? Kind->FindKindByExtension(ExtensionOf(entry.Name)) : nullptr;
  ShowPreview(RemoveExtension(path, false), kind);
  {
    const QSignalBlocker quiet(FileNameCombo);
    ShowBoxName(RemoveExtension(entry.Name, true));
  }
  if (Kind && kind) {
    const auto at = std::find(Kind->Kinds.begin(), Kind->Kinds.end(), kind);
    if (at != Kind->Kinds.end())
      FileTypeCombo->setCurrentIndex(static_cast<int>(at - Kind->Kinds.begin()) + (Kind->AllKindsText.empty() ? 0 : 1));
  }
  FileNameChange();
}

void TFileDialogForm::FileViewDblClick() {
  const int row = FocusedRow();
  if (row < 0) return;
  const FileListEntry& entry = entries_[static_cast<std::size_t>(row)];
  if (entry.IsFolder) {
    GoToFolder(JoinPath(CurrentFolder, entry.Name));
  } else if (OpenMode && OpenButton->isEnabled()) {
    OpenButtonClick();
  } else if (!OpenMode && SaveButton->isEnabled()) {
    if (SaveButtonClick()) accept();
  }
}

void TFileDialogForm::OpenButtonClick() {
  const AnsiString typed = TrimText(BoxName());
  const int row = FocusedRow();
  const FileListEntry* entry = row >= 0 ? &entries_[static_cast<std::size_t>(row)] : nullptr;
  // A click leaves the entry's name (without extension) in the box; any other text
  // was typed and names what to open. Compared as shown: a name whose bytes are no
  // text shows, and so reads back, otherwise than it is kept.
  const QString shown = ToQt(typed);
  if (!typed.empty() &&
      !(entry && (shown == ToQt(entry->Name) || shown == ToQt(RemoveExtension(entry->Name, true))))) {
    OpenTypedPath(typed);
    return;
  }
  if (!entry) return;
  ChosenPath = JoinPath(CurrentFolder, entry->Name);
  if (entry->IsFolder) {
    GoToFolder(ChosenPath);
    return;
  }
  RememberFolder(ChosenPath);
  accept();
}

AnsiString TFileDialogForm::TypedPath(const AnsiString& typed) const {
  return typed.front() == '/' ? FullPath(typed) : JoinPath(CurrentFolder, typed);
}

bool TFileDialogForm::OpenTypedPath(const AnsiString& typed) {
  const AnsiString path = WithoutTrailingSlash(TypedPath(typed));
  if (FolderExists(path)) {
    {
      const QSignalBlocker quiet(FileNameCombo);
      FileNameCombo->setEditText("");
    }
    GoToFolder(path);
    return false;
  }
  // A name without its extension: the chosen kind's first, then the record's others.
  std::vector<AnsiString> candidates{path};
  if (Kind) {
    const int chosen = FileTypeCombo->currentIndex() - (Kind->AllKindsText.empty() ? 0 : 1);
    if (const VesExtType* kind = Kind->KindAt(chosen)) candidates.push_back(path + "." + kind->Extension);
    for (const VesExtType* kind : Kind->Kinds) candidates.push_back(path + "." + kind->Extension);
  }
  for (const AnsiString& candidate : candidates) {
    if (!PathIsFile(candidate)) continue;
    ChosenPath = candidate;
    RememberFolder(ChosenPath);
    accept();
    return true;
  }
  if (DialogService) DialogService->Inform(typed + " " + Translate("was not found."), FromQt(windowTitle()));
  return false;
}

bool TFileDialogForm::SaveButtonClick() {
  const AnsiString typed = TrimText(BoxName());
  // A typed folder is entered, not saved over.
  if (!typed.empty() && FolderExists(TypedPath(typed))) {
    OpenTypedPath(typed);
    return false;
  }
  const AnsiString chosen = SavePathOf(typed);
  if (chosen.empty()) {
    // Blanks alone would make a file named by its extension only.
    if (DialogService) DialogService->Inform(Translate("Please type a name for the file."), FromQt(windowTitle()));
    return false;
  }
  // Replacing a file replaces its description and picture too: ask first, saying
  // again what the drawing was read from when the record tells.
  AnsiString replace = FileNamePart(chosen) + " " + Translate("already exists. Do you want to replace it?");
  if (!OpenMode && Kind && !Kind->ProposedNameNote.empty()) replace += "\n" + Kind->ProposedNameNote;
  if (PathIsFile(chosen) && DialogService && !DialogService->AskYesNo(replace)) return false;
  ChosenPath = chosen;
  RememberFolder(ChosenPath);
  // A description only looked at belongs to the file it was read from.
  LeavePreviewUnlessNamed(ChosenPath);
  // The description and picture go with the chosen file; its writer writes them
  // once the file itself is written, and only a kind that has them (a pattern, a
  // measurement table): an export never replaces what belongs to a pattern.
  // The memo's lines as typed: a line end typed last starts no line of its own.
  QStringList lines = FileText->toPlainText().split('\n');
  if (lines.back().isEmpty()) lines.removeLast();
  AnsiString joined;
  for (int i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + FromQt(lines[i]);
  if (DialogService) DialogService->SavedDescription = {ChosenPath, joined, PicturePath};
  return true;
}

AnsiString TFileDialogForm::SavePathOf(const AnsiString& typed) const {
  AnsiString folder;
  AnsiString name;
  SplitTypedName(typed, folder, name);
  name = !typed.empty() && typed.back() == '/' ? AnsiString() : TrimText(name);
  if (name.empty()) return "";
  folder = folder.empty() ? CurrentFolder : TypedPath(folder);
  return WithTypeExtension(JoinPath(folder, name));
}

void TFileDialogForm::LeavePreviewUnlessNamed(const AnsiString& path) {
  if (OpenMode) return;
  const AnsiString base = path.empty() ? AnsiString() : RemoveExtension(path, false);
  if (!pictureBase_.empty() && base != pictureBase_) {
    pictureBase_.clear();
    FilePicture->clear();
  }
  if (!previewShown_ || base == previewedBase_) return;
  previewShown_ = false;
  // Text typed over the file's description is the user's own from then on.
  const QString shown = FileText->toPlainText();
  if (shown != previewedText_)
    ownText_ = shown;
  else
    FileText->setPlainText(ownText_);
}

void TFileDialogForm::FileNameEdited() {
  FileNameChange();
  if (!PreviewNamedFile()) LeavePreviewUnlessNamed(NamedSavePath());
}

AnsiString TFileDialogForm::WithTypeExtension(const AnsiString& name) const {
  if (TrimText(name).empty() || !Kind) return "";
  const int index = std::max(0, FileTypeCombo->currentIndex() - (Kind->AllKindsText.empty() ? 0 : 1));
  if (index >= static_cast<int>(Kind->Kinds.size())) return name;
  // The extension only: a bare name stays bare, to be saved into the folder shown.
  return ReplaceExtension(name, Kind->KindExtension(index));
}

void TFileDialogForm::RememberFolder(const AnsiString& path) {
  if (Kind) Kind->StartFolder = RememberedFolder(path);
}

AnsiString TFileDialogForm::BoxName() const {
  const QString text = FileNameCombo->currentText();
  if (!boxName_.empty() && text == ToQt(boxName_)) return boxName_;
  return FileNameFromQt(text);
}

void TFileDialogForm::ShowBoxName(const AnsiString& name) {
  boxName_ = name;
  FileNameCombo->setEditText(ToQt(name));
}

bool TFileDialogForm::IsCollectionRoot(const AnsiString& path) const {
  return (!CollectionsRoot.empty() && path == CollectionsRoot) || path == UserDesignersFolder;
}

void TFileDialogForm::FileTypeComboChange() {
  const int index = FileTypeCombo->currentIndex();
  ShowPreview("", Kind ? Kind->KindAt(index - (Kind->AllKindsText.empty() ? 0 : 1)) : nullptr);
  if (!FolderExists(CurrentFolder)) GoToFolder(FolderPart(CurrentFolder));
  {
    const QSignalBlocker quiet(FileNameCombo);
    ShowBoxName(WithTypeExtension(BoxName()));
  }
  FillFileList(CurrentFolder);
  PreviewNamedFile();
}

// --- Previews -----------------------------------------------------------------------

bool TFileDialogForm::ShowPreview(const AnsiString& base, const VesExtType* fallback) {
  PreviewBase = base;
  PictureStep = 1;
  const AnsiString fallbackBase = fallback ? fallback->PreviewBase : AnsiString();
  if (OpenMode) {
    if (!Notes.empty()) {
      FileText->setPlainText(ToQt(Notes));
    } else if (!base.empty() && FileExists(base + ".txt")) {
      FileText->setPlainText(ToQt(RemoveCarriageReturns(ReadTextFile(base + ".txt"))));
    } else if (fallback && FileExists(fallbackBase + ".txt")) {
      FileText->setPlainText(ToQt(RemoveCarriageReturns(ReadTextFile(fallbackBase + ".txt"))));
    } else {
      FileText->clear();
    }
  } else {
    ShowDescriptionOf(base);
  }
  PicturePath.clear();
  bool own = false;
  QImage picture;
  if (!base.empty() && FileExists(base + ".jpg") && picture.load(ToQt(base + ".jpg"), "JPG")) {
    ShowPicture(picture);
    own = true;
  } else if (fallback && FileExists(fallbackBase + ".jpg")) {
    if (picture.load(ToQt(fallbackBase + ".jpg"), "JPG"))
      ShowPicture(picture);
    else
      FilePicture->clear();
  } else {
    FilePicture->clear();
  }
  pictureBase_ = !OpenMode && own ? base : AnsiString();
  const bool pdf = !base.empty() && FileExists(base + ".pdf");
  PDFButton->setVisible(pdf);
  if (pdf) PdfPath = base + ".pdf";
  const bool html = !base.empty() && FileExists(base + ".html");
  HTMLButton->setVisible(html);
  if (html) HtmlPath = base + ".html";
  return own;
}

void TFileDialogForm::ShowDescriptionOf(const AnsiString& base) {
  // Saving, the memo holds the description being written. Without notes handed
  // in, a file's own description shows while that file is looked at; the kind's
  // sample text never does. Leaving the file gives back the memo's own text (the
  // notes, or what the user typed), which a preview never throws away.
  const QString shown = FileText->toPlainText();
  if (!previewShown_ || shown != previewedText_) ownText_ = shown;
  previewShown_ = Notes.empty() && !base.empty() && FileExists(base + ".txt");
  if (previewShown_) {
    previewedBase_ = base;
    previewedText_ = ToQt(RemoveCarriageReturns(ReadTextFile(base + ".txt")));
  }
  const QString& text = previewShown_ ? previewedText_ : ownText_;
  if (text != shown) FileText->setPlainText(text);
}

AnsiString TFileDialogForm::NamedSavePath() const {
  const AnsiString typed = TrimText(BoxName());
  return typed.empty() || CurrentFolder.empty() || FolderExists(TypedPath(typed)) ? AnsiString()
                                                                                  : SavePathOf(typed);
}

bool TFileDialogForm::PreviewNamedFile() {
  if (OpenMode) return false;
  const AnsiString path = NamedSavePath();
  if (path.empty() || !FileExists(path)) return false;
  // The file the save would replace, named however the name got into the box
  // (typed, completed, picked): its description shows as a click on it shows it,
  // so that saving over it keeps that description unless the user changes it.
  const AnsiString base = RemoveExtension(path, false);
  if (previewShown_ && base == previewedBase_) return true;  // shown already, perhaps edited
  // A picture the user chose stays chosen, whatever the name.
  if (!PicturePath.empty()) {
    ShowDescriptionOf(base);
    return true;
  }
  ShowPreview(base, Kind ? Kind->FindKindByExtension(ExtensionOf(path)) : nullptr);
  return true;
}

void TFileDialogForm::ShowFolderPreview(const AnsiString& folder) {
  const AnsiString withSlash = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  if (IsCollectionRoot(withSlash) &&
      ShowPreview(PathInFolder(SharedFolderPath(), "DefaultFilePict"),
                  SystemObject ? &SystemObject->CollectionKind : nullptr))
    return;
  const AnsiString trimmed = WithoutTrailingSlash(folder);
  ShowPreview(JoinPath(trimmed, RemoveExtension(FileNamePart(trimmed), true)), Kind ? Kind->KindAt(0) : nullptr);
}

void TFileDialogForm::ShowPicture(const QImage& image) {
  if (image.isNull()) {
    FilePicture->clear();
    return;
  }
  const double w = image.width();
  const double h = image.height();
  const double scale = w < h ? kPictureSide / h : kPictureSide / w;
  const int height = static_cast<int>(std::trunc(h * scale));
  const int width = static_cast<int>(std::trunc(scale * w));
  FilePicture->setGeometry(static_cast<int>(std::trunc((kPictureSide - width) * 0.5)),
                           static_cast<int>(std::trunc((kPictureSide - height) * 0.5)), width, height);
  FilePicture->setPixmap(QPixmap::fromImage(image));
}

void TFileDialogForm::Timer1Timer() {
  if (!OpenMode) return;
  ++PictureStep;
  AnsiString base = PreviewBase + std::to_string(PictureStep);
  if (!FileExists(base + ".jpg")) {
    PictureStep = 1;
    base = PreviewBase;
  }
  if (FileExists(base + ".txt")) FileText->setPlainText(ToQt(RemoveCarriageReturns(ReadTextFile(base + ".txt"))));
  QImage picture;
  if (FileExists(base + ".jpg") && picture.load(ToQt(base + ".jpg"), "JPG")) ShowPicture(picture);
}

void TFileDialogForm::FilePictureClick() {
  if (OpenMode || !AskPicture) return;
  const AnsiString chosen = AskPicture();
  if (chosen.empty()) return;
  PicturePath = chosen;
  pictureBase_.clear();  // the picture shown is the one chosen, whatever the name
  QImage picture;
  if (picture.load(ToQt(chosen), "JPG")) ShowPicture(picture);
}

void TFileDialogForm::NewDirectoryButtonClick() {
  if (!AskFolderName) return;
  const AnsiString name = AskFolderName("New Directory");
  if (TrimText(name).empty()) return;
  ForceFolder(JoinPath(CurrentFolder, name));
  FillFileList(CurrentFolder);
}

void TFileDialogForm::ChangeDisplayChange(int style) {
  viewStyle_ = std::clamp(style, 0, 3);
  if (viewStyle_ == 3) {
    FileView->setCurrentWidget(detailView_);
    return;
  }
  FileView->setCurrentWidget(iconView_);
  // Large icons carry their names below them, wrapped; small icons and the list
  // beside them.
  iconView_->setViewMode(viewStyle_ == 0 ? QListView::IconMode : QListView::ListMode);
  iconView_->setFlow(viewStyle_ == 2 ? QListView::TopToBottom : QListView::LeftToRight);
  iconView_->setWordWrap(viewStyle_ == 0);
  iconView_->setWrapping(true);
  iconView_->setResizeMode(QListView::Adjust);
  const int side = viewStyle_ == 0 ? 48 : 16;
  iconView_->setIconSize(QSize(side, side));
  iconView_->setGridSize(viewStyle_ == 0 ? QSize(120, 96) : viewStyle_ == 1 ? QSize(200, 22) : QSize());
}

void TFileDialogForm::RevealButtonClick() { OpenWithDesktop(CurrentFolder); }
void TFileDialogForm::PDFButtonClick() { OpenWithDesktop(PdfPath); }
void TFileDialogForm::HTMLButtonClick() { OpenWithDesktop(HtmlPath); }

bool TFileDialogForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FilePicture && event->type() == QEvent::MouseButtonRelease) FilePictureClick();
  // A click on the current tab goes back to its root folder.
  if (watched == FileTab && event->type() == QEvent::MouseButtonRelease) FileTabChange();
  return QDialog::eventFilter(watched, event);
}

void TFileDialogForm::FitToScreen() {
  const QScreen* shown = screen();
  if (shown == nullptr) return;
  const QRect area = shown->availableGeometry();
  // The window system's frame, once the dialog has one; before, room for a title bar.
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                 outer.bottom() - inner.bottom());
  if (frame.isNull()) frame.setTop(style()->pixelMetric(QStyle::PM_TitleBarHeight));
  const QSize room = area.size().shrunkBy(frame);
  if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
  // A position of its own (the saved one, or the window system's) is kept in the area;
  // a dialog without one is centred there when shown.
  if (!isVisible() && !testAttribute(Qt::WA_Moved)) return;
  const QSize whole = size().grownBy(frame);
  const int left = std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - whole.width()));
  const int top = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height()));
  if (left != outer.left() || top != outer.top()) move(left, top);
}

void TFileDialogForm::setVisible(bool visible) {
  // Whatever its names and its saved size, the dialog fits the screen it opens on.
  if (visible) FitToScreen();
  QDialog::setVisible(visible);
}

void TFileDialogForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitToScreen();
}

void TFileDialogForm::FormClose() {
  closed_ = true;
  if (Kind) Kind->RequiredTableName.clear();
  if (SystemObject) {
    SystemObject->SetShowFilePath(ShowExplorer->isChecked());
    SystemObject->FileDisplayIconType = viewStyle_;
  }
}

void TFileDialogForm::done(int result) {
  if (!closed_) FormClose();
  QDialog::done(result);
}

void TFileDialogForm::closeEvent(QCloseEvent* event) {
  if (!closed_) FormClose();
  QDialog::closeEvent(event);
}

// --- The dialog service's questions ------------------------------------------------

namespace {

AnsiString AskWithStandardDialog(VesDirType& kind, bool save) {
  StopMouseEvent guard;
  QStringList filters;
  for (const VesExtType* k : kind.Kinds) filters.append(KindFilterText(*k));
  QFileDialog dialog(nullptr, ToQt(save ? kind.SaveTitle : kind.OpenTitle), ToQt(kind.StartFolder));
  dialog.setNameFilters(filters);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!kind.Kinds.empty()) dialog.setDefaultSuffix(ToQt(kind.Kinds.front()->Extension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  const AnsiString chosen = FileNameFromQt(dialog.selectedFiles().front());
  kind.StartFolder = RememberedFolder(chosen);
  return chosen;
}

}  // namespace

AnsiString AskSaveFileWithForm(VesDirType& kind, const AnsiString& notes, const AnsiString& defaultName) {
  // A description is chosen with this answer or not at all.
  if (DialogService) DialogService->SavedDescription = {};
  if (SystemObject && SystemObject->UseWindowsBrowser) return AskWithStandardDialog(kind, true);
  // The request for a name is the prompt; the description is then the drawing's own
  // notes, which the dialog hands back unchanged unless the user edits them.
  const bool prompt = notes == kSaveFilePrompt;
  const DrawingData* drawing = SystemObject ? SystemObject->CurrentDrawing() : nullptr;
  const AnsiString description = !prompt ? notes : drawing ? drawing->Notes : AnsiString();
  TFileDialogForm form(nullptr, description, defaultName, &kind, false);
  if (prompt) form.ShowPrompt(notes);
  return form.exec() == QDialog::Accepted ? form.ChosenPath : AnsiString();
}

AnsiString AskOpenFileWithForm(VesDirType& kind, const AnsiString& cancelCaption) {
  if (SystemObject && SystemObject->UseWindowsBrowser) return AskWithStandardDialog(kind, false);
  TFileDialogForm form(nullptr, "", "", &kind, true);
  if (!cancelCaption.empty()) form.CancelButton->setText(ToQt(cancelCaption));
  return form.exec() == QDialog::Accepted ? form.ChosenPath : AnsiString();
}
