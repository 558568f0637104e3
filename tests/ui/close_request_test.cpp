// The termination signals as the program catches them: the handler's own stop of
// the user's writes, and what the programs it starts inherit of its signals.
#include "ui/close_request.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/atomic_file.h"
#include "foundation/closing_writes.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_test_app.h"

namespace {

// The signals caught for the test's length only, so that the test program itself
// still ends on Ctrl+C; the stop of the writes is lifted again.
class CloseSignals : public ::testing::Test {
 protected:
  CloseSignals() {
    TestApplication();
    InstallCloseSignals();
  }
  ~CloseSignals() override {
    ReleaseCloseSignals();
    ResumeUserWrites();
  }
};

// Whether the mask line ("SigIgn:\t0000000001001000") of a process's status holds
// the signal.
bool MaskHolds(const std::string& status, const std::string& line, int signal) {
  std::istringstream lines(status);
  for (std::string text; std::getline(lines, text);)
    if (text.rfind(line + ":", 0) == 0) return (std::stoull(text.substr(line.size() + 1), nullptr, 16) >> (signal - 1)) & 1;
  ADD_FAILURE() << "no " << line << " in " << status;
  return true;
}

// The signal stops the user's writes itself, before the main loop hears of it: a
// write that another thread (a running macro's) makes in between is refused, and
// the loop then hears the signal once.
TEST_F(CloseSignals, TheSignalItselfStopsTheWritesOfEveryThread) {
  testsupport::ScopedTempDir dir;
  const std::string target = (dir.path() / "coat.ves").string();
  testsupport::WriteFileBytes(target, "the user's");
  ASSERT_TRUE(MayWriteFiles());

  std::raise(SIGTERM);  // the handler runs on this thread before raise returns
  bool written = true;
  std::thread([&] { written = WriteFileAtomically(target, "after the signal"); }).join();
  EXPECT_FALSE(written);
  EXPECT_EQ(testsupport::ReadFileBytes(target), "the user's");

  QObject owner;
  int heard = 0;
  WatchCloseSignals(&owner, [&heard] { ++heard; });
  EXPECT_TRUE(QTest::qWaitFor([&heard] { return heard > 0; }, 2000));
  QCoreApplication::processEvents();
  EXPECT_EQ(heard, 1);
}

// A program that this one starts (the desktop's opener, through QProcess) meets a
// file-size limit with the default action, neither ignored nor caught; this program
// itself still sees a write past the limit fail as a write.
TEST_F(CloseSignals, ProgramsStartedKeepTheDefaultFileSizeSignal) {
  QProcess attached;
  attached.start("/bin/sh", {"-c", "cat /proc/self/status"});
  ASSERT_TRUE(attached.waitForFinished(10000));
  const std::string status = attached.readAllStandardOutput().toStdString();
  EXPECT_FALSE(MaskHolds(status, "SigIgn", SIGXFSZ)) << "ignored in a started program";
  EXPECT_FALSE(MaskHolds(status, "SigCgt", SIGXFSZ));

  testsupport::ScopedTempDir dir;
  const std::filesystem::path written = dir.path() / "status";
  ASSERT_TRUE(QProcess::startDetached(
      "/bin/sh", {"-c", QString::fromStdString("cat /proc/self/status > '" + written.string() + ".part' && mv '" +
                                                written.string() + ".part' '" + written.string() + "'")}));
  ASSERT_TRUE(QTest::qWaitFor([&written] { return std::filesystem::exists(written); }, 10000));
  EXPECT_FALSE(MaskHolds(testsupport::ReadFileBytes(written), "SigIgn", SIGXFSZ)) << "ignored in a detached program";

  // In a child of this process, which keeps its handlers: no signal ends it, the
  // write fails with EFBIG and leaves no file behind.
  const std::string target = (dir.path() / "large.ves").string();
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    const bool failed = !WriteFileAtomically(target, std::string(64 * 1024, 'x'));
    _exit(failed && errno == EFBIG && !std::filesystem::exists(target) ? 0 : 1);
  }
  int result = 0;
  ASSERT_EQ(waitpid(child, &result, 0), child);
  EXPECT_TRUE(WIFEXITED(result)) << "ended by signal " << (WIFSIGNALED(result) ? WTERMSIG(result) : 0);
  EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file";
}

}  // namespace
