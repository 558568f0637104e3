#pragma once
// A running user interface for a test, as the entry function builds it: a fresh
// user root in a temporary home, the settings store, the service objects, a test
// palette with one command, and the main window, shown (so the core has started).
// Everything is taken down, and the globals cleared, when the session ends.
#include <functional>
#include <memory>

#include "core/t_function.h"
#include "tests/support/test_env.h"

class TForm1;

namespace testsupport {

class UiSession {
 public:
  // A fresh profile has no settings file: start-up asks for the display units and
  // shows the start form and the tip, as on a user's first start.
  enum class Profile { Chosen, Fresh };
  // store, when given, writes further settings of a chosen profile before the start.
  explicit UiSession(Profile profile = Profile::Chosen, const std::function<void()>& store = {});
  ~UiSession();
  UiSession(const UiSession&) = delete;
  UiSession& operator=(const UiSession&) = delete;

  TForm1& Form() { return *form_; }
  // "TESTCMD": a command of the test palette; counts its starts.
  TFunction* TestCommand = nullptr;
  int TestCommandStarts = 0;

 private:
  ScopedTempDir home_;
  ScopedEnv homeEnv_;
  ScopedEnv configEnv_;
  ScopedEnv documentsEnv_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace testsupport
