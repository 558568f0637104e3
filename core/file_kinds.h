#pragma once
// File kinds (VesExtType) and file-dialog records (VesDirType). The system object
// holds fourteen of each; they are empty until the file kinds are filled at
// start-up. Commands hand a record to the dialog service's file operations, and the
// file dialogs write the chosen folder back into it.
#include <vector>

#include "platform/ansi_string.h"

// One file kind: a plain value record.
struct VesExtType {
  VesExtType() = default;
  VesExtType(AnsiString folder, AnsiString description, AnsiString extension, bool shownInAll)
      : Description(std::move(description)),
        Folder(std::move(folder)),
        Extension(std::move(extension)),
        ShownInAll(shownInAll) {}

  AnsiString Description;  // the kind's name in a filter list, e.g. "Pattern Files"
  AnsiString Folder;       // the kind's folder in the shared data root
  AnsiString Extension;    // without the dot; compared without regard to case
  bool ShownInAll = false; // belongs to the all-kinds filter choice
  AnsiString PreviewBase;  // base name of the kind's preview picture
};

// Where a file-dialog record starts: the shared folder, the user's own folder, or
// the shared designers folder.
enum FolderKind : int { fkShared = 0, fkPersonal = 1, fkDesigners = 2 };

// One file-dialog record.
class VesDirType {
 public:
  AnsiString FolderName;   // data-folder name the dialog starts in
  // The kinds offered, in order; not owned (they are fields of the system object).
  std::vector<VesExtType*> Kinds;
  AnsiString StartFolder;  // full path; written back by the dialogs
  // "0" for a shared folder, the user's name for a personal one, "Collections" for
  // the designers folder.
  AnsiString UserText;
  AnsiString SpareText;
  AnsiString OpenTitle;
  AnsiString SaveTitle;
  AnsiString CollectionsRoot;  // the shared "Designers" folder (designers records only)
  AnsiString AllKindsText;     // caption of an extra first all-kinds filter choice
  // When not empty, a measurement-table file is offered only when its table has
  // this name; the dialog form empties it when it closes.
  AnsiString RequiredTableName;
  // When not empty, a sentence the save dialog shows beside the name it proposes,
  // and again in its question before that file is replaced: why the file of that
  // name may not be the drawing's own (what an import was read from). Set by the
  // save roads for the one dialog.
  AnsiString ProposedNameNote;

  // Sets the folder name and the titles, adds the first kind and sets the start
  // folder and user text by the folder kind.
  void Init(const AnsiString& folderName, const AnsiString& openTitle,
            const AnsiString& saveTitle, VesExtType* firstKind, FolderKind folderKind);
  void AddKind(VesExtType* kind) { Kinds.push_back(kind); }
  // The n-th kind from 0, or null.
  VesExtType* KindAt(int n) const;
  // The extension of kind n; the caller keeps n in range.
  AnsiString KindExtension(int n) const;
  // The first kind whose "." + extension equals the given extension (with its
  // dot), compared in lower case; null when none.
  VesExtType* FindKindByExtension(const AnsiString& extension) const;
  // Whether a file with the extension fits filter choice n of the dialog.
  bool ExtensionMatches(int n, const AnsiString& extension) const;
};

// True for a name that stays one folder inside the folder it is joined to: no
// separator ('/' or '\\'), no ".." step, not rooted, no NUL. "" passes (no folder).
bool IsSingleFolderName(const AnsiString& name);
