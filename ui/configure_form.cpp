// The configuration form's frame: construction in its fixed order, the snapshot,
// the apply step, OK / Cancel / "Apply Now", the Basic and Advanced views, and the
// two small pages "Status Bar" and "Background Image".
#include "ui/configure_form.h"

#include <algorithm>
#include <cerrno>

#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dialog_abs.h"
#include "core/win_tab.h"
#include "foundation/atomic_file.h"
#include "foundation/collation.h"
#include "foundation/data_folders.h"
#include "model/drawing.h"
#include "ui/components.h"
#include "ui/configure_form_parts.h"
#include "ui/draw_area.h"
#include "ui/hot_keys.h"
#include "ui/main_window.h"
#include "ui/modal_result.h"

using namespace configure;

namespace {

// A '|'-separated filter that QtFilter turns into Qt's form when the default file dialog is used.
constexpr const char* kPictureFilter = "Bitmaps (*.bmp)|*.bmp";

// "Text|*.a;*.b|Text|*.c" as Qt writes a filter: "Text (*.a *.b);;Text (*.c)".
QString QtFilter(const AnsiString& filter) {
  // Reads the string as name/pattern pairs. "Bitmaps (*.bmp)|*.bmp" gives the name "Bitmaps" (cut
  // at '(') and the patterns "*.bmp", which yields "Bitmaps (*.bmp)".
  QStringList parts = ToQt(filter).split('|');
  QStringList out;
  // A trailing name with no pattern part after it is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    QString name = parts[i];
    // Removes any patterns already written in the name, so they do not appear twice.
    if (name.contains('(')) name = name.left(name.indexOf('(')).trimmed();
    out << name + " (" + patterns + ")";
  }
  return out.join(";;");
}

// The status pane's panels: they stand in the pane or in the splitter that lines
// them up.
std::vector<Panel*> StatusPanels() {
  std::vector<Panel*> panels;
  if (!Form1) return panels;
  // Copies the pane's direct children and then adds the children of each splitter directly inside
  // it. Panels nested any deeper are not found.
  QList<QObject*> children = Form1->StatusPanel->children();
  for (QObject* child : Form1->StatusPanel->children())
    if (auto* row = qobject_cast<QSplitter*>(child)) children.append(row->children());
  for (QObject* child : children)
    if (auto* panel = dynamic_cast<Panel*>(child); panel && ComponentClass(panel) == "TPanel")
      panels.push_back(panel);
  return panels;
}

// A panel's caption (its accessible name); the component name when it has none.
QString PanelCaption(const Panel* panel) { return panel->accessibleName(); }

// The control classes the Advanced view shows and the Basic view hides.
bool IsViewClass(const AnsiString& kind) {
  // A control tagged 1 that is of any other class stays visible in both views.
  static const char* const kKinds[] = {"TComboBox", "TPanel", "TGroupBox", "TLabel",
                                       "TCheckBox", "TEdit",  "TCheckListBox"};
  for (const char* k : kKinds)
    if (kind == k) return true;
  return false;
}

}  // namespace

TConfigureForm::TConfigureForm(QWidget* owner, bool defaultsMode)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      TBaseForm(this, "ConfigureForm"),
      DefaultsMode(defaultsMode) {
  setWindowTitle("Configure Options");
  // The extension argument is ignored here, and only the filter reaches the dialog.
  ChooseOpenFile = [this](const AnsiString& filter, const AnsiString&) {
    return FileNameFromQt(QFileDialog::getOpenFileName(this, QString(), QString(), QtFilter(filter)));
  };
  auto* column = new QVBoxLayout(this);
  Pages = Named(new QTabWidget(this), "Pages");
  column->addWidget(Pages, 1);
  DefaultsPage = BuildSettingsPage();
  PicturePage = BuildPicturePage();
  StatusPage = BuildStatusPage();
  IconPage = BuildIconPage();
  DigitizerSheet = BuildDigitizerPage();
  MarkerSheet = BuildMarkerPage();
  HotKeysSheet = BuildHotKeysPage();
  // The tab order on screen follows this list.
  const std::pair<QWidget*, const char*> pages[] = {
      {DefaultsPage, "Program Settings"}, {PicturePage, "Background Image"},
      {StatusPage, "Status Bar"},         {IconPage, "Icon Bar"},
      {DigitizerSheet, "Digitizer"},      {MarkerSheet, "Marker"},
      {HotKeysSheet, "Hot Keys"}};
  for (const auto& [page, caption] : pages) {
    // The class tag lets code that looks controls up by component class recognise the pages.
    page->setProperty("componentClass", "TTabSheet");
    Pages->addTab(page, caption);
  }
  BuildHiddenKeyMenu();
  // The hidden key menu is brought up to date on every tab change and once more at the end of
  // construction.
  connect(Pages, &QTabWidget::currentChanged, this, [this] { SyncHiddenKeys(); });

  auto* bar = new QHBoxLayout;
  AdvancedButton = Named(new QPushButton("Advanced >>", this), "AdvancedButton");
  BasicButton = Named(new QPushButton("<< Basic", this), "BasicButton");
  ApplyButton = Named(new QPushButton("Apply Now", this), "ApplyButton");
  OkButton = Named(new QPushButton("OK", this), "OkButton");
  CancelButton = Named(new QPushButton("Cancel", this), "CancelButton");
  OkButton->setDefault(true);
  bar->addWidget(AdvancedButton);
  bar->addWidget(BasicButton);
  bar->addStretch(1);
  bar->addWidget(ApplyButton);
  bar->addWidget(OkButton);
  bar->addWidget(CancelButton);
  column->addLayout(bar);
  connect(AdvancedButton, &QPushButton::clicked, this, [this] { AdvancedButtonClick(); });
  connect(BasicButton, &QPushButton::clicked, this, [this] { BasicButtonClick(); });
  connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });

  // The order below is the program's: the snapshot is taken before the stored
  // defaults replace the live values, and the checks show what is live after that.
  filling_ = true;
  // "Apply Now" exists only in default-options mode, where OK puts the snapshot back.
  ApplyButton->setVisible(DefaultsMode);
  BuildPanelList();
  SetUpIconBar();
  // A picture that fails to load still leaves BackgroundPath set, with an empty preview.
  if (DrawingData* drawing = SystemAbstract::CurrentDrawing(); drawing && !drawing->BackgroundPicture.empty()) {
    BackgroundPath = drawing->BackgroundPicture;
    QPixmap picture;
    if (picture.load(ToQt(BackgroundPath))) Background->setPixmap(picture);
    StretchEnable->setChecked(drawing->BackgroundStretch != 0);
    // The preview's stretching follows the drawing's stored flag.
    Background->setScaledContents(StretchEnable->isChecked());
  }
  if (System()) {
    System()->FillConfigureData(Snapshot);
    if (DefaultsMode) System()->LoadSettings();
  }
  ShowSystemChecks();
  ShowPage(StatusPage);
  ShowPage(DefaultsPage);
  FillMarkerEdits();
  FillUndoHistoryEdits();
  ShowDxfUnits();
  // The hot keys as the form found them, which start-up falls back on when the
  // user's own file is gone.
  if (const AnsiString copy = TempHotKeyFilePath(); System() && !System()->WriteHotKeyFile(copy))
    TellHotKeysNotWritten(copy, errno);
  FillHotKeyList();
  ShowValueEdits();
  // Without a system object the form opens in the Basic view.
  SetAdvancedView(System() && System()->ShowAdvanceConfiguration);
  FormCreate();
  filling_ = false;
  // Handlers are connected only after filling, so loading the values into the controls does not
  // write them back.
  ConnectSettings();
  SyncHiddenKeys();
  resize(760, 560);
  FinishDesign();
}

TConfigureForm::~TConfigureForm() {
  // The controls outlive this part of the form: an edit that loses the focus while
  // they are torn down must not reach the handlers.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

bool TConfigureForm::PageShown(QWidget* page) const {
  const int index = Pages->indexOf(page);
  // A page that is not among the tabs gives index -1 and so counts as not shown.
  return index >= 0 && Pages->isTabVisible(index);
}

void TConfigureForm::ShowPage(QWidget* page) {
  const int index = Pages->indexOf(page);
  if (index < 0) return;
  // Shows the tab even if the current view had hidden it.
  Pages->setTabVisible(index, true);
  Pages->setCurrentIndex(index);
}

// === Apply, OK, Cancel ======================================================================

void TConfigureForm::ApplyConfiguration() {
  SystemAbstract* system = System();
  // The busy cursor covers every apply step and is reset before the redraw.
  if (system) system->SetBusyCursor();
  ApplyHotKeys();
  if (DefaultsMode && system) {
    system->ShowVertices = ShowVertices->isChecked();
    // errno is read straight after the failed write, before any other call can change it.
    if (const AnsiString hotKeys = HotKeyFilePath(); !system->WriteHotKeyFile(hotKeys) && DialogService)
      DialogService->ReportError(CannotWriteMessage(hotKeys, errno));
  }
  ApplyMarker();
  ApplyButtonList();
  ApplyBackground();
  ApplyPanelList();
  ApplyDigitizer();
  if (system) {
    system->SetNormalCursor();
    system->InvalidateDrawing();
  }
}

void TConfigureForm::OkButtonClick() {
  ApplyConfiguration();
  if (DefaultsMode && System()) {
    System()->SaveSettings();
    System()->SaveMoreSettings();
    System()->ApplyConfigureData(Snapshot);
  }
  // Ending with mrOk skips the snapshot restore in done().
  done(mrOk);
}

void TConfigureForm::ApplyButtonClick() {
  // The hot keys are applied even when there is no system object, and again inside
  // ApplyConfiguration.
  ApplyHotKeys();
  if (!System()) return;
  System()->SetBusyCursor();
  // Takes a new snapshot before applying, so a later Cancel returns to the live values as they
  // stood at this Apply. It does not return to those from when the form opened.
  System()->FillConfigureData(Snapshot);
  ApplyConfiguration();
  System()->SetNormalCursor();
}

void TConfigureForm::done(int result) {
  if (SystemAbstract* system = System()) {
    // Cancel, Esc and the close box all arrive here with a result other than mrOk and put the
    // snapshot back. The folder, toolbar and redraw steps run on every ending.
    if (result != mrOk) {
      system->SetBusyCursor();
      system->ApplyConfigureData(Snapshot);
      system->SetNormalCursor();
    }
    system->ApplyDefaultPatternFolder();
    system->RefreshToolbar(true);
    system->InvalidateDrawing();
  }
  QDialog::done(result);
}

// === Basic and Advanced views ==================================================================

void TConfigureForm::SetAdvancedView(bool advanced) {
  // Only controls tagged 1 whose class IsViewClass lists are switched. Pages are handled
  // separately below.
  for (QWidget* control : findChildren<QWidget*>())
    if (control->property(kTagProperty).toInt() == 1 && IsViewClass(ComponentClass(control)))
      control->setVisible(advanced);
  const bool tablet = Form1 && Form1->WinTab && Form1->WinTab->Present();
  // Without a tablet the Digitizer tab is hidden in both views. With one, this method leaves its
  // visibility as it was.
  if (!tablet) Pages->setTabVisible(Pages->indexOf(DigitizerSheet), false);
  // These two are forced visible after the loop, which may have hidden them by their tag.
  PageGrid->setVisible(true);
  ShowYardage->setVisible(true);
  Pages->setTabVisible(Pages->indexOf(PicturePage), advanced);
  DxfUnitsBox->setVisible(advanced);
  BasicButton->setVisible(advanced);
  AdvancedButton->setVisible(!advanced);
  // Stored in the system object, so the next opening starts in the same view.
  if (System()) System()->ShowAdvanceConfiguration = advanced;
  for (QWidget* page : {HotKeysSheet, IconPage, StatusPage})
    Pages->setTabVisible(Pages->indexOf(page), advanced);
}

// === Status Bar page ===========================================================================

QWidget* TConfigureForm::BuildStatusPage() {
  auto* page = Named(new QWidget, "StatusPage");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(NewLabel(page, "ShowPanelsLabel", "Show Panels:"));
  IconShow = NewCheck(page, "IconShow", "Icon");
  StatusShow = NewCheck(page, "StatusShow", "Status");
  layout->addWidget(IconShow);
  layout->addWidget(StatusShow);
  layout->addWidget(NewLabel(page, "StatusElementsLabel", "Status Pane Elements", true));
  PanelList = Named(new QListWidget(page), "PanelList", true);
  // The class tag makes IsViewClass treat the list as an Advanced-only control.
  PanelList->setProperty("componentClass", "TCheckListBox");
  layout->addWidget(PanelList, 1);
  // clicked fires only on user action, so filling the checks does not toggle the panes.
  connect(IconShow, &QCheckBox::clicked, this, [this] { IconShowClick(); });
  connect(StatusShow, &QCheckBox::clicked, this, [this] { StatusShowClick(); });
  return page;
}

void TConfigureForm::IconShowClick() {
  if (Form1) Form1->IconPane->setVisible(IconShow->isChecked());
}

void TConfigureForm::StatusShowClick() {
  if (Form1) Form1->StatusPanel->setVisible(StatusShow->isChecked());
}

void TConfigureForm::BuildPanelList() {
  PanelList->clear();
  std::vector<std::pair<QString, bool>> items;
  for (Panel* panel : StatusPanels()) {
    // A panel with no caption takes its object name as its caption. The name is kept on the panel
    // so that ApplyPanelList later matches the same text.
    if (PanelCaption(panel).isEmpty()) panel->setAccessibleName(panel->objectName());
    // Disabled panels and the command panel are never offered.
    if (!panel->isEnabled() || panel->objectName() == "CommandPanel") continue;
    if (PanelCaption(panel).isEmpty()) continue;
    // isHidden reflects only the panel's own hidden state, so a panel inside a hidden pane still
    // lists as shown.
    items.emplace_back(PanelCaption(panel), !panel->isHidden());
  }
  // A sorted list, in the program's one collation.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return CollateCompare(FromQt(a.first), FromQt(b.first)) < 0;
  });
  for (const auto& [caption, shown] : items) {
    auto* item = new QListWidgetItem(caption, PanelList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
  }
}

void TConfigureForm::ApplyPanelList() {
  if (!Form1) return;
  for (Panel* panel : StatusPanels()) {
    if (!panel->isEnabled()) continue;
    const QString caption = PanelCaption(panel);
    for (int i = 0; i < PanelList->count(); ++i) {
      QListWidgetItem* item = PanelList->item(i);
      // Panels and list items are paired by caption text, the same text that BuildPanelList put in
      // the list.
      if (item->text() != caption) continue;
      const bool shown = item->checkState() == Qt::Checked;
      panel->setVisible(shown);
      const QString name = panel->objectName();
      // The splitter name comes from dropping the last five characters. For example, "ScalePanel"
      // gives "Scale", which finds "ScaleSplit". A name of five characters or fewer searches for
      // "Split" alone.
      const QString stem = name.size() > 5 ? name.left(name.size() - 5) : QString();
      // Every descendant of the main window with that exact name follows the panel's state.
      for (QWidget* splitter : Form1->findChildren<QWidget*>(stem + "Split")) {
        splitter->setVisible(shown);
        splitter->setEnabled(shown);
      }
    }
  }
}

// === Background Image page ====================================================================

QWidget* TConfigureForm::BuildPicturePage() {
  auto* page = Named(new QWidget, "PicturePage");
  auto* layout = new QHBoxLayout(page);
  BackgroundFrame = Named(new Panel(page), "BackgroundFrame");
  BackgroundFrame->setFrameShape(QFrame::Panel);
  BackgroundFrame->setFrameShadow(QFrame::Sunken);
  BackgroundFrame->setMinimumSize(260, 200);
  auto* frameLayout = new QVBoxLayout(BackgroundFrame);
  Background = Named(new QLabel(BackgroundFrame), "Background");
  // "TImage" is not a class IsViewClass lists, so the preview is never hidden by the view switch.
  Background->setProperty("componentClass", "TImage");
  Background->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Background->setMinimumSize(1, 1);
  // The Ignored policy keeps a large pixmap from growing the layout, so the frame decides the
  // preview's size.
  Background->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  frameLayout->addWidget(Background);
  layout->addWidget(BackgroundFrame, 1);
  auto* side = new QVBoxLayout;
  PictLoadButton = Named(new QPushButton("Load", page), "PictLoadButton");
  PictClearButton = Named(new QPushButton("Clear", page), "PictClearButton");
  StretchEnable = NewCheck(page, "StretchEnable", "Stretch");
  QLabel* note = NewLabel(page, "PictureNote",
                          "IMPORTANT: It is recommended that you load the background image in "
                          "Configure form , NOT in Configure Defaults.");
  note->setWordWrap(true);
  note->setFixedWidth(180);
  side->addWidget(PictLoadButton);
  side->addWidget(PictClearButton);
  side->addWidget(StretchEnable);
  side->addWidget(note);
  side->addStretch(1);
  layout->addLayout(side);
  connect(PictLoadButton, &QPushButton::clicked, this, [this] { PictLoadButtonClick(); });
  connect(PictClearButton, &QPushButton::clicked, this, [this] { PictClearButtonClick(); });
  connect(StretchEnable, &QCheckBox::clicked, this, [this] { StretchEnableClick(); });
  return page;
}

void TConfigureForm::ReportPictureError(const AnsiString& path) {
  if (DialogService) DialogService->ReportError("Cannot load the picture " + path);
}

bool TConfigureForm::LoadPreview(const AnsiString& path) {
  QPixmap picture;
  // On failure the preview and BackgroundPath keep their previous values.
  if (!picture.load(ToQt(path))) {
    ReportPictureError(path);
    return false;
  }
  Background->setPixmap(picture);
  return true;
}

void TConfigureForm::PictLoadButtonClick() {
  const AnsiString path = ChooseOpenFile ? ChooseOpenFile(kPictureFilter, "bmp") : AnsiString();
  // A cancelled dialog returns "" and so changes nothing.
  if (path.empty() || !LoadPreview(path)) return;
  BackgroundPath = path;
  // Shows the preview again after Clear had hidden it.
  Background->setVisible(true);
}

// Clear only hides the preview and keeps BackgroundPath. ApplyBackground reads a hidden preview as
// "no picture".
void TConfigureForm::PictClearButtonClick() { Background->setVisible(false); }

void TConfigureForm::StretchEnableClick() { Background->setScaledContents(StretchEnable->isChecked()); }

void TConfigureForm::ApplyBackground() {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  // Any previous bitmap is dropped on every apply, so a failed or cleared picture leaves none
  // behind.
  BackgroundBitmap.reset();
  BackgroundBitmapName.clear();
  if (!drawing) return;
  // The picture is read again from the file, not taken from the preview label.
  if (!Background->isHidden() && !BackgroundPath.empty()) {
    auto picture = std::make_unique<QImage>();
    if (picture->load(ToQt(BackgroundPath))) {
      BackgroundBitmap = std::move(picture);
      BackgroundBitmapName = BackgroundPath;
      // The stretch setting is stored in the drawing as 1 or 0.
      drawing->BackgroundStretch = StretchEnable->isChecked() ? 1 : 0;
      drawing->BackgroundPicture = BackgroundPath;
      return;
    }
    // The rest of the apply step goes on; the drawing names no picture it cannot show.
    ReportPictureError(BackgroundPath);
  }
  // Reached when the preview is hidden, when no path is set, or when the load failed.
  drawing->BackgroundPicture.clear();
}
