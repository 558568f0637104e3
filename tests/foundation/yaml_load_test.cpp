// Reading files in blocks, and feeding lines while the caller changes the tree.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "foundation/yaml_arena.h"
#include "foundation/yaml_reader.h"
#include "tests/foundation/yaml_test_helpers.h"
#include "tests/support/test_env.h"

using yamltest::Dump;
using yamltest::S;

namespace {

// A drawing's dump of `objects` pieces of 100 points, told apart by `tag`; with
// `arrows`, each point carries a grading arrow as well.
std::string DrawingDump(int tag, int objects, bool arrows) {
  std::string text = "---\nObjects: \n";
  for (int object = 0; object < objects; ++object) {
    text += "- Name: piece " + std::to_string(tag) + "_" + std::to_string(object) + "\n  Points: \n";
    for (int point = 0; point < 100; ++point) {
      text += arrows ? "  - Arrow: \n    - Layer: 4\n      X: 0.25\n    Name: P" : "  - Name: P";
      text += std::to_string(point) + "\n    X: " + std::to_string(object * point) + "\n    Y: " +
              std::to_string(tag) + "\n";
    }
  }
  return text;
}

TEST(YamlLoad, AFolderIsAFileThatCannotBeRead) {
  testsupport::ScopedTempDir dir;
  Yaml document;
  document.ParseText("A: 1\n");
  EXPECT_FALSE(document.LoadFile(dir.str()));
  EXPECT_EQ(Dump(document.Root()), "{A: '1'}");
}

// A file far larger than one read, whose lines (CR LF and LF, one of them longer
// than a read) fall across the reads anywhere, reads as the same text parsed whole.
TEST(YamlLoad, LinesAcrossReadsReadAsTheWholeText) {
  std::string text = "---\r\nObjects:\r\n";
  for (int object = 0; object < 400; ++object) {
    text += "- Name: piece " + std::to_string(object) + "\r\n  Points: \n";
    for (int point = 0; point < 40; ++point)
      text += "  - Name: P" + std::to_string(point) + std::string(static_cast<std::size_t>(point % 9), 'x') +
              "\n    X: " + std::to_string(point * 0.5) + "\r\n";
    if (object == 200) text += "  Notes: " + std::string(700 * 1024, 'n') + "\n";
  }
  text += "Last: without a line break";
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "large.yaml";
  testsupport::WriteFileBytes(path, text);

  Yaml fromFile;
  ASSERT_TRUE(fromFile.LoadFile(path.string()));
  Yaml fromText;
  fromText.ParseText(text + "\n");
  EXPECT_EQ(fromFile.DocumentText(), fromText.DocumentText());
  EXPECT_EQ(YamlTrimmedText(fromFile.Child("Last")), "without a line break");
  EXPECT_EQ(fromFile.Child("Objects")->ItemCount(), 400);
  EXPECT_EQ(fromFile.Child("Objects")->Item(200)->Child("Notes")->Text().size(), 700u * 1024u);
}

// The reader keeps the nodes it has open alive between lines, so a caller that
// replaces them in the tree meanwhile leaves the later lines nothing to break:
// they go to the nodes that were open, now outside the tree.
TEST(YamlLoad, LinesFedAfterTheCallerChangedTheTree) {
  Yaml document;
  document.FeedLine("A:");
  document.FeedLine("  b: 1");
  document.FeedLine("  c:");
  document.Child("A") = S("replaced");
  document.FeedLine("    d: 2");
  document.FeedLine("  e: 3");
  document.FeedLine("B: 4");
  EXPECT_EQ(Dump(document.Root()), "{A: 'replaced', B: '4'}");

  document.Root() = NewYamlNode();
  document.FeedLine("C: 5");
  EXPECT_EQ(Dump(document.Root()), "''");
}

// The node of a repeated key is in no tree; the lines under it, fed one by one,
// are lost with it and the structure around goes on.
TEST(YamlLoad, RepeatedKeyFedLineByLine) {
  Yaml document;
  for (const char* line : {"K:", "  a: 1", "K:", "  b:", "    c: 2", "Z: 3"}) document.FeedLine(line);
  EXPECT_EQ(Dump(document.Root()), "{K: {a: '1'}, Z: '3'}");
}

// A long sequence's list lives outside the document's chunks and moves as it
// grows, also when the caller adds to it after reading.
TEST(YamlLoad, LongSequencesGrowOnAfterReading) {
  std::string text = "Items:\n";
  for (int i = 0; i < 20000; ++i) text += "- " + std::to_string(i) + "\n";
  pYamlNode items;
  {
    Yaml document;
    document.ParseText(text);
    items = document.Child("Items");
  }
  for (int i = 20000; i < 30000; ++i) items->Append(S(std::to_string(i)));
  ASSERT_EQ(items->ItemCount(), 30000);
  EXPECT_EQ(YamlTrimmedText(items->Item(19999)), "19999");
  EXPECT_EQ(YamlTrimmedText(items->Item(29999)), "29999");
}

// Large documents read at once on two threads, which may take the chunk a freed
// document left, and again after both are gone: each gives back exactly its own
// text.
TEST(YamlLoad, LargeDocumentsReadAtOnceOnTwoThreads) {
  const std::string texts[2] = {DrawingDump(1, 300, true), DrawingDump(2, 300, true)};
  std::string read[2];
  {
    std::thread other([&] {
      Yaml document;
      document.ParseText(texts[1]);
      read[1] = document.DocumentText();
    });
    Yaml document;
    document.ParseText(texts[0]);
    read[0] = document.DocumentText();
    other.join();
  }
  EXPECT_EQ(read[0], texts[0]);
  EXPECT_EQ(read[1], texts[1]);

  Yaml again;
  again.ParseText(texts[1]);
  EXPECT_EQ(again.DocumentText(), texts[1]);
}

// A freed document gives its chunks back to the system at once, while a document
// still open keeps its own.
TEST(YamlLoad, AFreedDocumentGivesItsChunksBack) {
  const std::string open = DrawingDump(1, 500, false), freed = DrawingDump(2, 500, false);
  Yaml stillOpen;
  stillOpen.ParseText(open);
  const std::size_t held = YamlArena::ChunksHeld();
  {
    Yaml document;
    document.ParseText(freed);
    EXPECT_GT(YamlArena::ChunksHeld(), held + 1);
    document.Reset();
    EXPECT_EQ(YamlArena::ChunksHeld(), held + 1);  // the new root's chunk
  }
  EXPECT_EQ(YamlArena::ChunksHeld(), held);
  EXPECT_EQ(stillOpen.DocumentText(), open);
}

}  // namespace
