#include "ui/close_request.h"

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/closing_writes.h"

namespace {

int signalPipe[2] = {-1, -1};
bool caught = false;  // all three signals go to the handler

extern "C" void OnCloseSignal(int) {
  // Whatever a dialog returns as the close cancels it, nothing of the user's is
  // written from here on.
  StopUserWrites();
  const char byte = 1;
  // Nothing more can be done in a signal handler when the pipe is full: the loop
  // has a byte to read already.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Caught rather than ignored: the write past the limit fails with EFBIG all the
// same, while a program this one starts (the desktop's opener) gets the default
// action, as a caught signal's is reset across exec and an ignored one's is not.
extern "C" void OnFileSizeSignal(int) {}

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

void InstallCloseSignals() {
  if (caught) return;
  if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  bool all = true;
  for (int signal : kCloseSignals) all = sigaction(signal, &action, nullptr) == 0 && all;
  // Under a file-size limit (ulimit -f) a write past it would kill the program in
  // the middle of a save or of its close; caught, it fails as a write error does
  // (EFBIG), is reported, and leaves the file it was to replace as it was.
  struct sigaction fileSize {};
  fileSize.sa_handler = OnFileSizeSignal;
  sigemptyset(&fileSize.sa_mask);
  fileSize.sa_flags = SA_RESTART;
  all = sigaction(SIGXFSZ, &fileSize, nullptr) == 0 && all;
  // A call made before the process could take handlers is made again later.
  caught = all;
}

void ReleaseCloseSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kCloseSignals) sigaction(signal, &action, nullptr);
  sigaction(SIGXFSZ, &action, nullptr);
  caught = false;
}

void WatchCloseSignals(QObject* owner, std::function<void()> close) {
  if (signalPipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [close = std::move(close)] {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    close();
  });
}
