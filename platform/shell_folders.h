#pragma once
// The operating system's answers the data folders need: the user's home and
// Documents folders, the running program's file, the temporary folder, and
// starting the desktop's opener for a document. Texts are passed as the system
// gives them (bytes of the file-name encoding).
#include <functional>
#include <string>

// $HOME; when unset or not an absolute path, the home folder of the password
// database; "/" as the last resort. Never ends in '/' unless it is "/".
std::string UserHomeFolder();

// XDG_DOCUMENTS_DIR of the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, else
// <home>/.config/user-dirs.dirs), with a leading $HOME expanded; else
// <home>/Documents. No trailing '/'. "" when no home folder is known.
std::string UserDocumentsFolder();

// Full path of the running program file (/proc/self/exe); "" when unknown.
std::string RunningProgramPath();

// $TMPDIR when set and non-empty, else "/tmp". No trailing '/'.
std::string TemporaryFolder();

// Value of an environment variable; "" when unset.
std::string EnvironmentText(const char* name);

// Starts "xdg-open" (found through PATH) with the target as its only argument,
// without a shell, and reaps it in the background. A target that begins with '-'
// is passed as "./" + target so that it cannot read as an option. True when the
// process was started. When the opener has ended, `onExit` (if any) is called on
// the reaping thread with whether it ended normally with status 0: an opener that
// starts finds no program for the target only then.
bool StartDefaultOpener(const std::string& target,
                        std::function<void(bool succeeded)> onExit = {});
