/*
 * Tests an XML saver and reader against each other through temporary files. LambdaSaver runs a
 * given body as its document, and RecordingReader turns each start and end callback into a string,
 * so a whole parse can be compared as one vector. The saver tests check the written bytes:
 * two-space indentation, CR LF endings, number limits, escaping, a write that fails, and a write
 * made by the destructor. The WriteDocument call only fills the saver, and the file appears on
 * disk only at Close or at destruction. The parse cases show that only plain, matched tags become
 * elements, and any other markup stays in the text of the element around it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/xml_reader.h"
#include "foundation/xml_saver.h"
#include "tests/support/test_env.h"

namespace {

// Records the reader's callbacks as "+name" and "-name=text".
class RecordingReader : public XMLReader {
 public:
  using XMLReader::XMLReader;
  void StartElement(const AnsiString& name) override { events.push_back("+" + name); }
  // The text of a container is its own text only: its child elements are left out, and the
  // whitespace between them stays.
  void EndElement(const AnsiString& name, const AnsiString& text) override {
    events.push_back("-" + name + "=" + text);
  }
  std::vector<std::string> events;
};

class LambdaSaver : public XMLSaver {
 public:
  LambdaSaver(const AnsiString& path, std::function<void(XMLSaver&)> body)
      : XMLSaver(path), body_(std::move(body)) {}
  // It returns true without checking anything, so each test decides success from Close and from
  // the bytes on disk.
  bool WriteDocument() override {
    body_(*this);
    return true;
  }

 private:
  std::function<void(XMLSaver&)> body_;
};

std::vector<std::string> ReadEvents(const std::filesystem::path& path) {
  RecordingReader reader(path.string());
  reader.Parse();
  return reader.events;
}

// The bytes are written as given, so each parse case controls its exact line endings and stray
// markup.
std::vector<std::string> EventsOf(const std::string& fileText) {
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "in.mif";
  testsupport::WriteFileBytes(path, fileText);
  return ReadEvents(path);
}

using Events = std::vector<std::string>;

TEST(XmlSaver, WritesIndentedElementsAndReadsBackInDocumentOrder) {
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "project.mif";
  {
    LambdaSaver saver(path.string(), [](XMLSaver& s) {
      s.OpenElement("Project");
      s.WriteElement("Header", "abc");
      s.OpenElement("Item");
      s.WriteNumber("X", 1.5);
      s.CloseElement("Item");
      s.CloseElement("Project");
    });
    ASSERT_TRUE(saver.WriteDocument());
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing reaches the disk before Close
    ASSERT_TRUE(saver.Close());
  }
  EXPECT_EQ(testsupport::ReadFileBytes(path),
            "<Project>\r\n  <Header>abc</Header>\r\n  <Item>\r\n    <X>1.5</X>\r\n  </Item>\r\n"
            "</Project>\r\n");
  // The CR LF pairs read back as LF. Item's inner text "\r\n    <X>1.5</X>\r\n  " loses its child
  // and becomes "\n    \n  ".
  EXPECT_EQ(ReadEvents(path), (Events{"+Project", "+Header", "-Header=abc", "+Item", "+X", "-X=1.5",
                                      "-Item=\n    \n  ", "-Project=\n  \n  \n"}));
}

// Values beyond 10000 in size are written as ±10000. A value of 1e-14 is written as "0", while
// 1e-13 keeps its exponent form, so the cut-off lies between those two values.
TEST(XmlSaver, NumbersAreClampedAndNegligibleOnesWrittenAsZero) {
  const std::pair<double, const char*> cases[] = {
      {1e-14, "0"},       {-1e-14, "0"},        {-12345.6, "-10000"}, {12345, "10000"},
      {10000, "10000"},   {-10000, "-10000"},   {0.25, "0.25"},       {3, "3"},
      {1e-13, "1E-13"},   {0.1, "0.1"},
  };
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "n.mif";
  LambdaSaver saver(path.string(), [&](XMLSaver& s) {
    // The elements are written one after another with no element around them, so each one sits at
    // indent zero on its own CR LF line.
    for (const auto& [value, text] : cases) s.WriteNumber("N", value);
  });
  saver.WriteDocument();
  ASSERT_TRUE(saver.Close());
  std::string expected;
  for (const auto& [value, text] : cases) expected += std::string("<N>") + text + "</N>\r\n";
  EXPECT_EQ(testsupport::ReadFileBytes(path), expected);
}

TEST(XmlSaver, TextsAreEscapedAndReadBackUnchanged) {
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "e.mif";
  // The text already holds "&amp;". Because every & is escaped, that becomes "&amp;amp;", and
  // reading it back gives "&amp;" again rather than "&".
  const std::string nasty = "a < b && c > d &amp; </V> <V>\nsecond line";
  LambdaSaver saver(path.string(), [&](XMLSaver& s) {
    s.WriteElement("V", nasty);
    s.WriteElement("Empty", "");
  });
  saver.WriteDocument();
  ASSERT_TRUE(saver.Close());
  EXPECT_EQ(testsupport::ReadFileBytes(path),
            "<V>a &lt; b &amp;&amp; c &gt; d &amp;amp; &lt;/V&gt; &lt;V&gt;\r\nsecond line</V>\r\n"
            "<Empty></Empty>\r\n");
  // The reader undoes the escapes and turns the written CR LF back into LF, so it returns the
  // original text exactly.
  EXPECT_EQ(ReadEvents(path), (Events{"+V", "-V=" + nasty, "+Empty", "-Empty="}));
}

// The parent folder does not exist, so the save fails. Close reports false each time it is called,
// and no partial file is left behind.
TEST(XmlSaver, AFailedWriteIsReportedAndLeavesNoFile) {
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "missing-folder" / "p.mif";
  LambdaSaver saver(path.string(), [](XMLSaver& s) { s.WriteElement("A", "1"); });
  saver.WriteDocument();
  EXPECT_FALSE(saver.Close());
  EXPECT_FALSE(saver.Close());
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The old file is longer than the new document. Finding exactly "<A>1</A>\r\n" shows that the file
// is replaced, not written over in place.
TEST(XmlSaver, DestructorWritesWhenNotClosed) {
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "d.mif";
  testsupport::WriteFileBytes(path, "old contents that are longer");
  {
    LambdaSaver saver(path.string(), [](XMLSaver& s) { s.WriteElement("A", "1"); });
    saver.WriteDocument();
  }
  EXPECT_EQ(testsupport::ReadFileBytes(path), "<A>1</A>\r\n");
}

struct ParseCase {
  const char* name;
  const char* text;
  Events events;
};

// Names each parameterized case in gtest output, instead of printing the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class XmlParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(XmlParse, ReportsElements) { EXPECT_EQ(EventsOf(GetParam().text), GetParam().events); }

INSTANTIATE_TEST_SUITE_P(
    Markup, XmlParse,
    ::testing::Values(
        ParseCase{"DeclarationOutsideElementsIsDropped", "<?xml version=\"1.0\"?>\n<A>1</A>",
                  {"+A", "-A=1"}},
        ParseCase{"UnmatchedTagsBecomeText", "<a><b>x</c></a>", {"+a", "-a=<b>x</c>"}},
        ParseCase{"TagWithAttributesIsText", "<a><b k=\"v\">x</b></a>",
                  {"+a", "-a=<b k=\"v\">x</b>"}},
        ParseCase{"SelfClosingTagIsText", "<a><b/>t</a>", {"+a", "-a=<b/>t"}},
        ParseCase{"NamesAreCaseSensitive", "<a>x</A></a>", {"+a", "-a=x</A>"}},
        ParseCase{"UnclosedElementGetsNoEnd", "<a><b>x</b>", {"+b", "-b=x"}},
        ParseCase{"StrayClosingTagWithNothingOpen", "</x>text<a>1</a>", {"+a", "-a=1"}},
        ParseCase{"CarriageReturnRunsCollapse", "<a>x\r\r\ry</a><b>p\r\r\nq</b>",
                  {"+a", "-a=x\ry", "+b", "-b=p\nq"}},
        ParseCase{"OtherReferencesStay", "<a>&quot;&#65;&lt</a>", {"+a", "-a=&quot;&#65;&lt"}},
        ParseCase{"LessThanWithoutGreaterThanEndsTheScan", "<a><b>1</b>2<", {"+b", "-b=1"}},
        ParseCase{"LoneLessThanInsideText", "<a>x < y</a>", {"+a", "-a=x < y"}},
        ParseCase{"LessThanBeforeATag", "<a><<b>x</b></a>", {"+a", "+b", "-b=x", "-a=<"}},
        ParseCase{"NameHoldingLessThan", "<a<b>x</a<b>", {"+a<b", "-a<b=x"}},
        ParseCase{"ClosingTagBeforeItsTagClosesNothing", "</a><a>1", {}},
        ParseCase{"TagWithBlankThenPlainTag", "<a b><a>1</a>", {"+a", "-a=1"}},
        ParseCase{"EmptyFile", "", {}}));

// There are 20000 opening tags that never close and 20000 lone '<' characters before <b>. Only b
// is reported, and the trailing <c> never closes, so it gets no event.
TEST(XmlReader, ManyUnclosedTagsAreText) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "<a" + std::to_string(i % 500) + ">";
  text += std::string(20000, '<') + "<b>x</b><c>";
  EXPECT_EQ(EventsOf(text), (Events{"+b", "-b=x"}));
}

// The reader is constructed even though the file is missing. Loaded is false, and Parse fires no
// callbacks.
TEST(XmlReader, MissingFileReportsNothing) {
  testsupport::ScopedTempDir dir;
  RecordingReader reader((dir.path() / "none.mif").string());
  EXPECT_FALSE(reader.Loaded());
  reader.Parse();
  EXPECT_TRUE(reader.events.empty());
}

// Positions count from 1. In "<a><a>", a search from 1 finds 1 and a search from 2 finds 4. A
// result of 0 means not found, and a start of 0 or a start past the end also gives 0.
TEST(XmlReader, FindFromCountsFromOne) {
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "f.mif";
  testsupport::WriteFileBytes(path, "<a><a>");
  XMLReader reader(path.string());
  EXPECT_EQ(reader.FindFrom("<a>", 1), 1u);
  EXPECT_EQ(reader.FindFrom("<a>", 2), 4u);
  EXPECT_EQ(reader.FindFrom("<a>", 5), 0u);
  EXPECT_EQ(reader.FindFrom("<a>", 0), 0u);
  EXPECT_EQ(reader.FindFrom("<a>", 100), 0u);
}

}  // namespace
