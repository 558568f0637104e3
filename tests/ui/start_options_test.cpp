#include "ui/start_options.h"

#include <gtest/gtest.h>

#include "ui/application.h"

namespace {

struct LineCase {
  const char* line;
  const char* file;
  StartAction action;
  bool testMode;
  bool acceptDialogsUnseen;
  const char* runFile;
  const char* titleBar;  // null: no caption given
};

const LineCase kLines[] = {
    {"coat.mac", "coat.mac", StartAction::RunMacro, false, false, "", nullptr},
    // A quoted path keeps its blanks; unquoted, only its last part is the file.
    {"\"/home/ann/my patterns/coat.mac\" -Test", "/home/ann/my patterns/coat.mac",
     StartAction::RunMacro, true, true, "", nullptr},
    {"/home/ann/my patterns/coat.mac -Test", "patterns/coat.mac", StartAction::RunMacro, true,
     true, "", nullptr},
    // No '=' anywhere: the whole line is the file, and the option still counts.
    {"-Test", "-Test", StartAction::RunMacro, true, true, "", nullptr},
    {"-TitleBar=Coat", "", StartAction::RunMacro, false, false, "", "Coat"},
    {"-TitleBar=Coat coat.mac", "coat.mac", StartAction::RunMacro, false, false, "", "Coat"},
    // Two blanks give an empty field, which ends the options.
    {"coat.mac  -Test", "coat.mac", StartAction::RunMacro, false, false, "", nullptr},
    {"-RunFile=run.yaml coat.mac", "coat.mac", StartAction::Replay, true, false, "run.yaml",
     nullptr},
    {"plan.Dxf", "plan.Dxf", StartAction::NameDxfFile, false, false, "", nullptr},
    {"  -Plovis  ", "-Plovis", StartAction::RunMacro, true, true, "", nullptr},
    // Options are compared with their case and need their '='.
    {"-test", "-test", StartAction::RunMacro, false, false, "", nullptr},
    {"-RunFile run.yaml", "run.yaml", StartAction::RunMacro, false, false, "", nullptr},
    {"-TraceCommand=log.yaml -TitleBar=", "", StartAction::RunMacro, true, false, "", ""},
    // A field that begins with '=' is no file, nor is a text of blanks, such as
    // the blank between two quoted options.
    {"\"a\" \"=b\"", "a", StartAction::RunMacro, false, false, "", nullptr},
    {"=b", "", StartAction::RunMacro, false, false, "", nullptr},
    {"\"-TitleBar=My coat\" \"-SaveDrawing=out 1.yaml\"", "", StartAction::RunMacro, false,
     false, "", "My coat"},
    {"a \" \"", "a", StartAction::RunMacro, false, false, "", nullptr},
};

TEST(StartOptions, CommandLineGrammar) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.line);
    const StartOptions o = ParseStartOptions(c.line);
    EXPECT_EQ(o.File, c.file);
    EXPECT_EQ(o.Action, c.action);
    EXPECT_EQ(o.TestMode, c.testMode);
    EXPECT_EQ(o.AcceptDialogsUnseen, c.acceptDialogsUnseen);
    EXPECT_EQ(o.RunFile, c.runFile);
    EXPECT_EQ(o.TitleBar.has_value(), c.titleBar != nullptr);
    if (c.titleBar && o.TitleBar) {
      EXPECT_EQ(*o.TitleBar, c.titleBar);
    }
  }
}

TEST(StartOptions, UnattendedRunOptions) {
  const StartOptions o =
      ParseStartOptions("-Plovis -TraceCommand=trace.yaml -SaveDrawing=out.yaml -DontSaveOnExit=1");
  EXPECT_TRUE(o.Plovis);
  EXPECT_TRUE(o.TestMode);
  ASSERT_TRUE(o.TraceCommand && o.SaveDrawing);
  EXPECT_EQ(*o.TraceCommand, "trace.yaml");
  EXPECT_EQ(*o.SaveDrawing, "out.yaml");
  EXPECT_TRUE(o.DontSaveOnExit);
  EXPECT_EQ(o.File, "");
  EXPECT_EQ(o.Line, "-Plovis -TraceCommand=trace.yaml -SaveDrawing=out.yaml -DontSaveOnExit=1");

  const StartOptions plain = ParseStartOptions("coat.mac");
  EXPECT_FALSE(plain.Plovis || plain.DontSaveOnExit || plain.TraceCommand || plain.SaveDrawing);
}

TEST(StartOptions, ExitChoiceAlwaysShowsTheStartForm) {
  EXPECT_TRUE(StartFormShown(false, static_cast<int>(StartupOption::Exit)));
  EXPECT_FALSE(StartFormShown(false, static_cast<int>(StartupOption::BlankDrawing)));
  EXPECT_TRUE(StartFormShown(true, static_cast<int>(StartupOption::QuickStartManual)));
}

// Arguments arrive in the system's naming (UTF-8) and are joined in the core's text,
// once: a name with accents then reaches its file through the file helpers.
TEST(StartOptions, ArgumentsArriveInTheCoresText) {
  const char* const argv[] = {"vestrel", "robe \xC3\xA9t\xC3\xA9.ves", "-TitleBar=\xC3\xA9t\xC3\xA9", "\xE8\xA3\x99.mac"};
  const AnsiString line = JoinCommandLine(4, argv);
  EXPECT_EQ(line, "\"robe \xE9t\xE9.ves\" -TitleBar=\xE9t\xE9 \x81\xE8\x81\xA3\x81\x99.mac");
  EXPECT_EQ(ParseStartOptions("\"robe \xE9t\xE9.ves\"").File, "robe \xE9t\xE9.ves");
}

}  // namespace
