#pragma once
// Where the program keeps its files: a per-user root below the user's Documents
// folder, a shared folder beside the program's folder, and the program's own
// folder with its neighbours. Folders are not created here; their users create
// them when they write (ForceFolder).
#include "platform/ansi_string.h"

inline const AnsiString PatternsFolderName = "Patterns";
inline const AnsiString HotkeysFolderName = "Hotkeys";
inline const AnsiString MeasureTablesFolderName = "MeasureTables";
inline const AnsiString FillPicturesFolderName = "FillPictures";
inline const AnsiString GradeFolderName = "Grade";
inline const AnsiString MeasurePicturesFolderName = "MeasurePictures";
inline const AnsiString DesignersFolderName = "Designers";
inline const AnsiString DocumentationFolderName = "Documentation";
inline const AnsiString ConfigFolderName = "Config";
// Captions of the file dialog's shared tab and collections tab.
inline const AnsiString SharedFilesName = "Shared Files";
inline const AnsiString CollectionsName = "Collections";
// The user root's own folder, and the caption of the file dialog's user tab when
// the login name is unknown (the tab is otherwise named after the user).
inline const AnsiString PersonalFilesName = "Personal Files";

// The user's Documents folder (see UserDocumentsFolder in platform/shell_folders.h);
// "/" when the user has no known home folder.
AnsiString DocumentsFolder();
// <Documents>/Vestrel/Personal Files, with a final '/' when asked.
AnsiString UserRootPath(bool trailingSeparator);
// User root with its '/', then the name (plain concatenation).
AnsiString UserFilePath(const AnsiString& name);
// JoinPath(UserFilePath(folder), name).
AnsiString UserFolderFilePath(const AnsiString& folder, const AnsiString& name);
// User root with its '/', the folder and a '/'.
AnsiString UserSubfolderPath(const AnsiString& folder);
// PathInFolder(UserRootPath(true), folder): normalised, no trailing '/'.
AnsiString UserFolderPath(const AnsiString& folder);
// PathInFolder(UserFolderPath(folder), name).
AnsiString UserFolderFile(const AnsiString& folder, const AnsiString& name);

// Folder of the running program file.
AnsiString ProgramFolder();
// FullPath(JoinPath(ProgramFolder(), "../", part1, part2)).
AnsiString ProgramParentPath(const AnsiString& part1, const AnsiString& part2);
AnsiString SharedFolderName();  // "Shared"
AnsiString SharedFolderPath();  // ProgramParentPath("Shared", "")
AnsiString SharedRootPath(bool trailingSeparator);
// Shared root with its '/', the folder and a '/'.
AnsiString SharedSubfolderPath(const AnsiString& folder);
// JoinPath(ProgramFolder(), "Documentation").
AnsiString DocumentationFolder();

// The user's login name ($USER); "" when unset.
AnsiString UserName();
AnsiString CurrentUserName();

// Opens a file, folder or address with the desktop's associated program
// (xdg-open, the target passed as one argument, never through a shell). The
// parameters are not passed on: the opener takes a single target. True when
// the opener was started.
bool OpenWithShell(const AnsiString& file, const AnsiString& parameters);

// "HotKeys.key" and "HotKeysTemp.key" in the user's "Hotkeys" folder.
AnsiString HotKeyFilePath();
AnsiString TempHotKeyFilePath();
// The installation data folder "Vestrel 7_5" beside the program's folder.
AnsiString InstallDataFolder();
