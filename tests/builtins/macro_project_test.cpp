/*
 * Checks that MacroProjectSave writes a project's settings and resize options as tagged lines
 * ending in CRLF, and that ReadMacroProject reads them back. The tests read back written files,
 * hand-written files with good and bad values, texts holding NUL, and paths that cannot be written
 * or read. Saved writes a file and returns its bytes, so the output can be compared exactly. Each
 * test works in its own ScopedTempDir.
 */
#include "builtins/macro_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_env.h"

namespace {

// Saved expects WriteDocument to succeed and returns whatever bytes are on disk afterwards.
std::string Saved(const std::filesystem::path& path, const MacroProjectSettings& settings,
                  const MacroResizeDataList& options) {
  MacroProjectSave saver(path.string(), settings, options);
  EXPECT_TRUE(saver.WriteDocument());
  return testsupport::ReadFileBytes(path);
}

TEST(MacroProject, NoOptionsGiveTheSevenSettingsLines) {
  testsupport::ScopedTempDir dir;
  MacroProjectSettings settings;
  settings.Header = "Coat";
  settings.Align = true;
  settings.ResizeType = kResizeBoth;
  settings.HorzPict = "/pictures/width";
  const MacroResizeDataList none;
  // With no options, only the seven settings elements are written, in a fixed order. Align true is
  // written as 1, kResizeBoth as 5, and unset captions and pictures as empty elements.
  EXPECT_EQ(Saved(dir.path() / "p.mif", settings, none),
            "<Header>Coat</Header>\r\n<Align>1</Align>\r\n<ResizeType>5</ResizeType>\r\n"
            "<HorzCaption></HorzCaption>\r\n<VertCaption></VertCaption>\r\n"
            "<HorzPict>/pictures/width</HorzPict>\r\n<VertPict></VertPict>\r\n");
  MacroProjectContents contents;
  AnsiString message;
  ASSERT_TRUE(ReadMacroProject((dir.path() / "p.mif").string(), contents, message)) << message;
  EXPECT_TRUE(contents.Options.empty());
  EXPECT_EQ(contents.ResizeType, kResizeBoth);
}

TEST(MacroProject, WritingAndReadingBackKeepsSettingsAndOptions) {
  testsupport::ScopedTempDir dir;
  // The values are Header, Align, ResizeType, HorzCaption, VertCaption, HorzPict and VertPict. The
  // header and captions hold <, & and quotes, which must come back unchanged.
  const MacroProjectSettings settings{"Coat <A> & B", false, kResizeVertical, "W<i>dth", "Length & more",
                                      "/p/w", "/p/l"};
  MacroResizeDataList options;
  // The fields are Title, Layer, OptionPict and ObjectName. Each is written inside an Item element
  // as a line indented by two spaces.
  options.Append(new MacroResizeDataType{"Bodice", 1, "/p/bodice.jpg", ""});
  options.Append(new MacroResizeDataType{"Front <&>", 1, "", "Front \"A\""});
  options.Append(new MacroResizeDataType{"Sleeves", 23, "/p/s.jpg", ""});
  const std::string text = Saved(dir.path() / "p.mif", settings, options);
  // An empty ObjectName is still written, as an empty element.
  EXPECT_NE(text.find("<Item>\r\n  <Title>Bodice</Title>\r\n  <Layer>1</Layer>\r\n"
                      "  <OptionPict>/p/bodice.jpg</OptionPict>\r\n  <ObjectName></ObjectName>\r\n</Item>\r\n"),
            std::string::npos);

  MacroProjectContents contents;
  AnsiString message;
  ASSERT_TRUE(ReadMacroProject((dir.path() / "p.mif").string(), contents, message)) << message;
  EXPECT_EQ(contents.Header, settings.Header);
  EXPECT_EQ(contents.Align, false);
  EXPECT_EQ(contents.ResizeType, kResizeVertical);
  EXPECT_EQ(contents.HorzCaption, settings.HorzCaption);
  EXPECT_EQ(contents.VertCaption, settings.VertCaption);
  EXPECT_EQ(contents.HorzPict, "/p/w");
  EXPECT_EQ(contents.VertPict, "/p/l");
  ASSERT_EQ(contents.Options.size(), 3u);
  int n = 0;
  // Options come back in the order they were appended; n indexes the read list alongside the
  // written one.
  for (const MacroResizeDataType* option : options) {
    const MacroResizeDataType& read = *contents.Options[static_cast<std::size_t>(n++)];
    EXPECT_EQ(read.Title, option->Title);
    EXPECT_EQ(read.Layer, option->Layer);
    EXPECT_EQ(read.OptionPict, option->OptionPict);
    EXPECT_EQ(read.ObjectName, option->ObjectName);
  }
}

// Each text is written raw, so line endings may be CRLF, LF or absent. A good file may still leave
// a Title outside any Item unused or let a Header inside an Item take effect. A bad file has an
// Align that is no whole number, a ResizeType past 5, or a Layer that is negative, past 23 or a
// fraction.
TEST(MacroProject, ReadingHandWrittenFiles) {
  const struct {
    const char* what;
    const char* text;
    bool good;
    const char* titles;  // title:layer of each option read
  } cases[] = {
      {"a title outside any item changes nothing", "<Title>Lost</Title>\r\n<Item><Title>A</Title></Item>\r\n", true,
       "A:0 "},
      {"an item without a layer gives layer 0", "<Item>\n<Title>B</Title>\n</Item>\n", true, "B:0 "},
      {"settings inside an item act", "<Item><Header>H</Header><Layer>4</Layer></Item>", true, ":4 "},
      {"an align that is no whole number", "<Align>yes</Align>", false, ""},
      {"a resize type past 5", "<ResizeType>6</ResizeType>", false, ""},
      {"a layer past 23", "<Item><Layer>24</Layer></Item>", false, ""},
      {"a negative layer", "<Item><Layer>-1</Layer></Item>", false, ""},
      {"a layer with a fraction", "<Item><Layer>1.5</Layer></Item>", false, ""},
  };
  for (const auto& c : cases) {
    testsupport::ScopedTempDir dir;
    const std::string path = (dir.path() / "p.mif").string();
    testsupport::WriteFileBytes(path, c.text);
    MacroProjectContents contents;
    // Header is preset so the test can show that a failed read leaves the contents as they were.
    contents.Header = "untouched";
    AnsiString message;
    EXPECT_EQ(ReadMacroProject(path, contents, message), c.good) << c.what;
    std::string titles;
    // Each option read is listed as title:layer followed by a space; an option with an empty title
    // shows as ":4 ".
    for (const auto& option : contents.Options) titles += option->Title + ":" + std::to_string(option->Layer) + " ";
    EXPECT_EQ(titles, c.titles) << c.what;
    if (!c.good) {
      EXPECT_EQ(contents.Header, "untouched") << c.what;
      // rfind at position 0 tests that the message starts with the prefix naming the file.
      EXPECT_EQ(message.rfind("Bad project file " + path + ": ", 0), 0u) << message;
    }
  }
}

// A NUL would end the macro text that Create writes from the project.
TEST(MacroProject, ANulInATextMakesTheFileBad) {
  using namespace std::string_literals;
  // The s suffix makes std::string literals that keep the embedded NUL; a plain char literal would
  // end at it.
  for (const std::string& text : {"<Item><Title>Bo\0dice</Title></Item>"s, "<Header>Coat\0</Header>"s}) {
    testsupport::ScopedTempDir dir;
    const std::string path = (dir.path() / "p.mif").string();
    testsupport::WriteFileBytes(path, text);
    MacroProjectContents contents;
    AnsiString message;
    EXPECT_FALSE(ReadMacroProject(path, contents, message));
    // The Item case's text starts with "<I", so its message must name Title; the other case names
    // Header.
    const char* element = text[1] == 'I' ? "Title" : "Header";
    EXPECT_EQ(message, "Bad project file " + path + ": " + element + " holds a NUL character");
    // The bad Title sits inside an Item, yet no option is kept from the failed read.
    EXPECT_TRUE(contents.Options.empty());
  }
}

TEST(MacroProject, FilesThatCannotBeWrittenOrRead) {
  testsupport::ScopedTempDir dir;
  // The folder does not exist, so both writing and reading this path must fail.
  const std::string missing = (dir.path() / "no folder" / "p.mif").string();
  const MacroResizeDataList none;
  MacroProjectSave saver(missing, MacroProjectSettings{}, none);
  EXPECT_FALSE(saver.WriteDocument());
  // A failed write leaves no partial file behind.
  EXPECT_FALSE(std::filesystem::exists(missing));

  MacroProjectContents contents;
  AnsiString message;
  EXPECT_FALSE(ReadMacroProject(missing, contents, message));
  EXPECT_EQ(message, "Can not read file " + missing);
}

}  // namespace
