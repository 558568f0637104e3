// File kinds and file-dialog records: the lookups of a record, and the fourteen
// kinds and fourteen records of the system object, filled once at start-up.
//
// Extensions are compared without regard to case (a pattern saved as "A.VES" is
// still a pattern); file names themselves keep their case, as Linux file systems do.
#include "core/file_kinds.h"

#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"

namespace {

// The record's lookup rule: the extension given (with its dot) against the kind's
// (without it).
bool SameExtension(const AnsiString& extension, const VesExtType& kind) {
  // Example: ".VES" against a kind whose Extension is "ves" compares ".ves" with ".ves" and
  // matches; a kind with an empty Extension, such as DesignerKind, can match only the text ".".
  return LowerCaseText(extension) == "." + LowerCaseText(kind.Extension);
}

}  // namespace

bool IsSingleFolderName(const AnsiString& name) {
  // Any separator refuses the name outright, so "Anna/Coats" is rejected before NameStaysInFolder
  // is asked.
  if (name.find('/') != AnsiString::npos || name.find('\\') != AnsiString::npos) return false;
  return NameStaysInFolder(name);
}

void VesDirType::Init(const AnsiString& folderName, const AnsiString& openTitle,
                      const AnsiString& saveTitle, VesExtType* firstKind,
                      FolderKind folderKind) {
  FolderName = folderName;
  OpenTitle = openTitle;
  SaveTitle = saveTitle;
  // Kinds appended before the record is filled (DXF and HPGL at start-up) stay
  // behind the first kind.
  Kinds.insert(Kinds.begin(), firstKind);
  // Only fkDesigners sets CollectionsRoot, which ApplyDefaultPatternFolder needs non-empty;
  // UserText becomes "0" for shared, the user's name for personal and CollectionsName for
  // designers.
  switch (folderKind) {
    case fkShared:
      StartFolder = SharedSubfolderPath(folderName);
      UserText = "0";
      break;
    case fkPersonal:
      StartFolder = UserSubfolderPath(folderName);
      UserText = UserName();
      break;
    case fkDesigners:
      StartFolder = SharedSubfolderPath(DesignersFolderName);
      UserText = CollectionsName;
      CollectionsRoot = SharedSubfolderPath(DesignersFolderName);
      break;
  }
}

VesExtType* VesDirType::KindAt(int n) const {
  // Negative and past-the-end indices both give nullptr, which KindExtension and ExtensionMatches
  // turn into "" or false.
  if (n < 0 || n >= static_cast<int>(Kinds.size())) return nullptr;
  return Kinds[static_cast<std::size_t>(n)];
}

AnsiString VesDirType::KindExtension(int n) const {
  const VesExtType* kind = KindAt(n);
  return kind ? kind->Extension : AnsiString();
}

VesExtType* VesDirType::FindKindByExtension(const AnsiString& extension) const {
  // The first matching kind in record order wins and null entries are skipped, so two kinds with
  // one extension resolve to the earlier.
  for (VesExtType* kind : Kinds)
    if (kind && SameExtension(extension, *kind)) return kind;
  return nullptr;
}

bool VesDirType::ExtensionMatches(int n, const AnsiString& extension) const {
  // n is a filter index: with an all-kinds entry, filter 0 matches any kind of the record marked
  // ShownInAll and later filters shift down by one, so n = 1 tests KindAt(0); without it n is the
  // kind index.
  if (!AllKindsText.empty()) {
    if (n == 0) {
      const VesExtType* kind = FindKindByExtension(extension);
      return kind && kind->ShownInAll;
    }
    --n;
  }
  const VesExtType* kind = KindAt(n);
  return kind && SameExtension(extension, *kind);
}

void SystemAbstract::InitFileKinds() {
  // Each record's Init and AddKind take the address of a member kind, so the kinds are set here
  // before any record is filled.
  const AnsiString root = SharedRootPath(true);
  DesignerKind = VesExtType(root + "Designer", "", "", true);
  CollectionKind = VesExtType(root + "Collection", "", "", true);
  PatternKind = VesExtType(root + "Pattern", "Pattern Files", "ves", true);
  BackupKind = VesExtType(root + "Pattern", "Backup Files", "bak", false);
  HotkeyKind = VesExtType("", "Hotkey Files", "key", true);
  MacroKind = VesExtType(root + "Macro", "Garment File", "mac", true);
  MasterMeasureKind = VesExtType(root + "MasterMeas", "Master Measurement Tables", "mmt", true);
  MeasureKind = VesExtType(root + "Measure", "Measurement Table", "mtb", true);
  GradeKind = VesExtType(root + "Grade", "Grading Table", "grd", true);
  LibraryKind = VesExtType(root + "Library", "Vestrel Library Files", "ves", true);
  MacroInfoKind = VesExtType(root + "MacroInfo", "Garment Info", "mif", true);
  DxfKind = VesExtType(root + "Dxf", "DXF File", "dxf", false);
  HpglKind = VesExtType(root + "Pattern", "Hpgl File", "hpgl", false);
  PictureKind = VesExtType(root + "Pictures", "Picture Library", "jpg", true);

  OpenFileDialog.Init(PatternsFolderName, "Select a file to open", "Save File", &PatternKind,
                      fkPersonal);
  OpenFileDialog.AddKind(&MacroKind);
  OpenFileDialog.AddKind(&BackupKind);
  PatternDialog.Init(PatternsFolderName, "Open", "Save File", &PatternKind, fkPersonal);
  GarmentDialog.Init(PatternsFolderName, "Select a garment to open", "Save File", &MacroKind,
                     fkDesigners);
  HotkeyDialog.Init(HotkeysFolderName, "Open Hotkey File", "Save Hotkey File", &HotkeyKind,
                    fkPersonal);

  // A default equal to the placeholder, compared after translating both sides, is cleared so it
  // names no folder.
  const AnsiString nothing = Translate("Nothing Selected");
  if (Translate(DefaultDesigner) == nothing) DefaultDesigner.clear();
  if (Translate(DefaultCollection) == nothing) DefaultCollection.clear();
  // Must follow GarmentDialog.Init, which sets the CollectionsRoot this reads; called earlier it
  // would find the root empty and change nothing.
  ApplyDefaultPatternFolder();

  MasterMeasureDialog.Init(MeasureTablesFolderName, "Open Master Measurement Table",
                           "Save Master Measurement Table", &MasterMeasureKind, fkShared);
  MeasurePictureDialog.Init(MeasurePicturesFolderName, "", "", &MasterMeasureKind, fkShared);
  MeasureDialog.Init(MeasureTablesFolderName, "Open Measurement Table", "Save Measurement Table",
                     &MeasureKind, fkPersonal);
  GradeDialog.Init(GradeFolderName, "Open Grading Table", "Save Grading Table", &GradeKind,
                   fkPersonal);
  LibraryDialog.Init(PatternsFolderName, "Open Library", "Save Library", &LibraryKind, fkShared);
  MacroDialog.Init(PatternsFolderName, "Open Macro", "Save Macro", &MacroKind, fkPersonal);
  MacroInfoDialog.Init(PatternsFolderName, "Open Macro Information", "Save Macro Information",
                       &MacroInfoKind, fkPersonal);
  DxfDialog.Init(PatternsFolderName, "Open DXF File", "Save DXF File", &DxfKind, fkPersonal);
  HpglDialog.Init(PatternsFolderName, "Open HPGL File", "Save HPGL File", &HpglKind, fkPersonal);
  PictureDialog.Init(FillPicturesFolderName, "Open Picture Library", "Save Picture Library",
                     &PictureKind, fkPersonal);
}

AnsiString SystemAbstract::BackedUpFile(const AnsiString& path) const {
  // Only a file with the backup extension has a backed-up file. Traced: "coat.dxf.bak" drops to
  // "coat.dxf", whose ".dxf" matches DxfKind and is answered; "coat.bak" drops to "coat", matches
  // no kind, and takes the pattern kind's extension instead.
  if (BackupKind.Extension.empty() || !SameExtension(ExtensionOf(path), BackupKind)) return "";
  const AnsiString backedUp = RemoveExtension(path, false);
  const AnsiString extension = ExtensionOf(FileNamePart(backedUp));
  for (const VesExtType* kind : {&DxfKind, &HpglKind, &PatternKind})
    if (!kind->Extension.empty() && SameExtension(extension, *kind)) return backedUp;
  return PatternKind.Extension.empty() ? backedUp : ChangeExtension(path, PatternKind.Extension);
}

AnsiString SystemAbstract::ProposedSaveName() const {
  // Only a proposed name is mapped, so a backup offered as the save name becomes the file it backs
  // up; an unflagged name is returned unchanged.
  if (FileNameProposed) {
    const AnsiString backedUp = BackedUpFile(FileName);
    if (!backedUp.empty()) return backedUp;
  }
  return FileName;
}

void SystemAbstract::ApplyDefaultPatternFolder() {
  if (Translate(DefaultDesigner) == Translate("Nothing Selected")) return;
  // The configuration dialog writes these fields directly; a name that would lead
  // out of the designers folder is not followed, let alone created.
  if (!IsSingleFolderName(DefaultDesigner)) return;
  const AnsiString& designers = GarmentDialog.CollectionsRoot;
  // CollectionsRoot is empty unless GarmentDialog was filled as fkDesigners, and then no start
  // folder changes.
  if (designers.empty()) return;

  const AnsiString designer = JoinPath(designers, DefaultDesigner);
  // An existing designer folder becomes the start folder, and its collection replaces it only when
  // that exists too; a designer folder created below never leads into a collection.
  if (FolderExists(designer)) {
    GarmentDialog.StartFolder = designer;
    if (!DefaultCollection.empty() && IsSingleFolderName(DefaultCollection)) {
      const AnsiString collection = JoinPath(designers, DefaultDesigner, DefaultCollection);
      if (FolderExists(collection)) GarmentDialog.StartFolder = collection;
    }
    return;
  }
  // A missing designer folder is created; the start folder moves there only when creation succeeds
  // and the folder then exists.
  if (ForceFolder(designer) && FolderExists(designer)) GarmentDialog.StartFolder = designer;
}
