/*
 * Builds the program's folder paths from two roots: the user's Documents folder and the running
 * program's folder, both got from the platform and converted by PathFromSystem. User paths come in
 * two styles: text appended after UserRootPath(true), kept exactly as written, and PathInFolder or
 * JoinPath results, normalised by FullPath. Shared and installation paths step up out of the
 * program's folder through ProgramParentPath.
 */
#include "foundation/data_folders.h"

#include "foundation/file_helpers.h"
#include "platform/shell_folders.h"

AnsiString DocumentsFolder() {
  AnsiString folder = PathFromSystem(UserDocumentsFolder());
  // Without this fallback JoinPath would skip the empty base, and the user root would land below
  // the current folder; with it, the root sits directly below "/".
  return folder.empty() ? AnsiString("/") : folder;
}

AnsiString UserRootPath(bool trailingSeparator) {
  // JoinPath skips the empty last part and then normalises, so the result never ends in '/'; the
  // separator is added afterwards, and only when asked for.
  AnsiString root = JoinPath(DocumentsFolder(), "Vestrel", PersonalFilesName, "");
  if (trailingSeparator) root += '/';
  return root;
}

AnsiString UserFilePath(const AnsiString& name) { return UserRootPath(true) + name; }

AnsiString UserFolderFilePath(const AnsiString& folder, const AnsiString& name) {
  return JoinPath(UserFilePath(folder), name);
}

AnsiString UserSubfolderPath(const AnsiString& folder) { return UserRootPath(true) + folder + "/"; }

AnsiString UserFolderPath(const AnsiString& folder) {
  return PathInFolder(UserRootPath(true), folder);
}

AnsiString UserFolderFile(const AnsiString& folder, const AnsiString& name) {
  return PathInFolder(UserFolderPath(folder), name);
}

AnsiString ProgramFolder() { return FullPath(FolderPart(PathFromSystem(RunningProgramPath()))); }

AnsiString ProgramParentPath(const AnsiString& part1, const AnsiString& part2) {
  // FullPath resolves the "../" by text alone: program folder "/opt/app/bin" with part1 "Shared"
  // gives "/opt/app/Shared".
  return FullPath(JoinPath(ProgramFolder(), "../", part1, part2));
}

AnsiString SharedFolderName() { return "Shared"; }

AnsiString SharedFolderPath() { return ProgramParentPath(SharedFolderName(), ""); }

AnsiString SharedRootPath(bool trailingSeparator) {
  AnsiString root = SharedFolderPath();
  if (trailingSeparator) root += '/';
  return root;
}

AnsiString SharedSubfolderPath(const AnsiString& folder) {
  return SharedRootPath(true) + folder + "/";
}

AnsiString DocumentationFolder() { return JoinPath(ProgramFolder(), DocumentationFolderName); }

AnsiString UserName() { return PathFromSystem(EnvironmentText("USER")); }

AnsiString CurrentUserName() { return UserName(); }

bool OpenWithShell(const AnsiString& file, const AnsiString& /*parameters*/) {
  return StartDefaultOpener(SystemPath(file));
}

AnsiString HotKeyFilePath() { return UserFolderFile(HotkeysFolderName, "HotKeys.key"); }

AnsiString TempHotKeyFilePath() { return UserFolderFile(HotkeysFolderName, "HotKeysTemp.key"); }

AnsiString InstallDataFolder() { return ProgramParentPath("Vestrel 7_5", ""); }
