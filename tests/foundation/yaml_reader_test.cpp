/*
 * Tests how Yaml reads text into a tree. A table of cases parses text with ParseText and compares
 * the root's one-line Dump form with the expected form. Single tests then cover ParseText and
 * LoadFile at the edges, SaveFile, and nodes that outlive their document. Last come round trips:
 * TreeMaker builds seeded random trees, ToLines writes them, Yaml reads those lines back, and the
 * two dumps must match.
 */
#include "foundation/yaml_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/foundation/yaml_test_helpers.h"
#include "tests/support/test_env.h"

using yamltest::Dump;
using yamltest::L;
using yamltest::M;
using yamltest::S;

namespace {

// One parse case: the text that is fed to ParseText and the Dump form its root must have. The name
// serves only to label the instance.
struct ReadCase {
  const char* name;
  const char* text;
  const char* tree;
};

// Googletest finds this PrintTo by argument-dependent lookup, so a failing instance is shown by
// its name and not by its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class YamlRead : public ::testing::TestWithParam<ReadCase> {};

// Each instance parses into a fresh document, so nothing from an earlier case carries over.
TEST_P(YamlRead, BuildsTheTree) {
  Yaml document;
  document.ParseText(GetParam().text);
  EXPECT_EQ(Dump(document.Root()), GetParam().tree);
}

// Dump lists map keys in key order, not in the order they were read, so "Name: a" then "Layer: 1"
// comes out as {Layer: '1', Name: 'a'}. In RepeatedKeyDropsItsNestedLines, the second K and its
// indented "b: 2" vanish together, and Z after them is still read. In
// OldMultiLineFormGivesLastLine, each indented scalar line overwrites the one before, so only
// 'line two' stays.
INSTANTIATE_TEST_SUITE_P(
    Dialect, YamlRead,
    ::testing::Values(
        ReadCase{"NestedMap", "---\nRoot: \n  Alpha: 1\n  Beta: two words\n",
                 "{Root: {Alpha: '1', Beta: 'two words'}}"},
        ReadCase{"SequenceOfMaps", "Objects:\n- Name: a\n  Layer: 1\n- Name: b\n",
                 "{Objects: [{Layer: '1', Name: 'a'}, {Name: 'b'}]}"},
        ReadCase{"SequenceThenKey", "A:\n- x\n- y\nB: 2\n", "{A: ['x', 'y'], B: '2'}"},
        ReadCase{"KeyEndsAtFirstColonQuotesRemoved", "Key: \"a: b\"\n", "{Key: 'a: b'}"},
        ReadCase{"FlowFormIsText", "Key: [1, 2]\n", "{Key: '[1, 2]'}"},
        ReadCase{"RepeatedKeyKeepsFirst", "Key: 1\nKey: 2\n", "{Key: '1'}"},
        ReadCase{"RepeatedKeyDropsItsNestedLines", "K:\n  a: 1\nK:\n  b: 2\nZ: 3\n",
                 "{K: {a: '1'}, Z: '3'}"},
        ReadCase{"TopLevelBlock", "Notes: |\n  first\n  second\nNext: 3\n",
                 "{Next: '3', Notes: 'first\\nsecond'}"},
        ReadCase{"OldMultiLineFormGivesLastLine", "Note: \n  line one\n  line two\n",
                 "{Note: 'line two'}"},
        ReadCase{"ValueTrimmed", "Key:    spaced out   \n", "{Key: 'spaced out'}"},
        // A scalar line's trimmed ends both count as indentation: two trailing
        // blanks put it one level deeper, into the node of the key above it.
        ReadCase{"ScalarLineTrailingBlanksDeepen", "A:\n  b: 1\n  x  \n  c: 2\n",
                 "{A: {b: 'x', c: '2'}}"},
        ReadCase{"ScalarLineAtItsDepth", "A:\n  b: 1\n  x\n  c: 2\n", "{A: {b: '1', c: '2'}}"},
        ReadCase{"KeyWithoutBlankAfterColonIsScalarLine", "A:\n  b:c\n  d: 1\n", "{A: {d: '1'}}"},
        ReadCase{"DeepMaps", "a:\n  b:\n    c:\n      d: 4\n  e: 5\nf: 6\n",
                 "{a: {b: {c: {d: '4'}}, e: '5'}, f: '6'}"},
        ReadCase{"NestedSequences", "- - x\n  - y\n- z\n", "[['x', 'y'], 'z']"},
        ReadCase{"PointsInObjects",
                 "Objects: \n- Name: o\n  Points: \n  - Name: p\n    Arrow: \n    - Layer: 0\n"
                 "      X: 1\n    X: 2\n  - Name: q\n  Layer: 3\nNext: 4\n",
                 "{Next: '4', Objects: [{Layer: '3', Name: 'o', Points: [{Arrow: [{Layer: '0', X: "
                 "'1'}], Name: 'p', X: '2'}, {Name: 'q'}]}]}"},
        ReadCase{"SeparatorsSkipped", "---\nA: 1\n---\nB: 2\n", "{A: '1', B: '2'}"},
        // Blocks below the top level fill the node that opened them.
        ReadCase{"NestedBlock", "A:\n  B: |\n    x\n      y\n  C: 1\n",
                 "{A: {B: 'x\\n  y', C: '1'}}"},
        ReadCase{"BlockItemUnderKey", "k:\n- |\n  a: b\n- z\n", "{k: ['a: b', 'z']}"},
        ReadCase{"BlockInItemMap", "- k: |\n    v\n  j: 2\n", "[{j: '2', k: 'v'}]"},
        ReadCase{"SeparatorInsideIndentedBlockIsText", "A: |\n  x\n  ---\nB: 1\n",
                 "{A: 'x\\n---', B: '1'}"},
        // Hand-edited files: a comment line at the top level reads as nothing and
        // the structure around it goes on.
        ReadCase{"TopLevelComment", "# settings\nObjects:\n- Name: a\n# note\n  Layer: 1\nNext: 2\n",
                 "{Next: '2', Objects: [{Layer: '1', Name: 'a'}]}"},
        ReadCase{"TopLevelKeyWithoutBlank", "A: 1\nB:2\nC: 3\n", "{A: '1', C: '3'}"},
        ReadCase{"CrLfLines", "A:\r\n  B: 1\r\n  C: |\r\n    x\r\n", "{A: {B: '1', C: 'x'}}"}));

// The bar sits alone on an indented line, so the rest of the input becomes the root's own text.
// The column-0 separator is still dropped there, while "  c" keeps its blanks. Dump shows only the
// map part, so the text is checked on its own.
TEST(YamlReader, LoneBarMakesTheRestTheRootsText) {
  Yaml document;
  document.ParseText("A: 1\n  |\nB: 2\n---\n  c\n");
  EXPECT_EQ(Dump(document.Root()), "{A: '1'}");
  EXPECT_EQ(document.Root()->Text(), "B: 2\n  c");
}

// ParseText takes only pieces ended by a line feed, so the trailing "B: 2" is lost. The next test
// shows that LoadFile does read such a last line.
TEST(YamlReader, ParseTextDropsALastPieceWithoutLineFeed) {
  Yaml document;
  document.ParseText("A: 1\nB: 2");
  EXPECT_EQ(Dump(document.Root()), "{A: '1'}");
}

TEST(YamlReader, LoadFileReadsALastLineWithoutLineBreak) {
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "doc.yaml";
  testsupport::WriteFileBytes(path, "---\nA: 1\nB: 2");
  Yaml document;
  EXPECT_TRUE(document.LoadFile(path.string()));
  EXPECT_EQ(Dump(document.Root()), "{A: '1', B: '2'}");
}

// The failed load returns false before the document is touched, so the tree from the earlier
// ParseText is still there.
TEST(YamlReader, LoadFileOfAMissingFileLeavesTheDocument) {
  testsupport::ScopedTempDir dir;
  Yaml document;
  document.ParseText("A: 1\n");
  EXPECT_FALSE(document.LoadFile((dir.path() / "missing.yaml").string()));
  EXPECT_EQ(Dump(document.Root()), "{A: '1'}");
}

// A 5000-character value must come back whole, and the line after it must still start a fresh key
// at column 0.
TEST(YamlReader, LongLinesAreReadWholeAndTheFileGoesOn) {
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "long.yaml";
  const std::string longValue(5000, 'v');
  testsupport::WriteFileBytes(path, "A: " + longValue + "\nB: 2\n");
  Yaml document;
  ASSERT_TRUE(document.LoadFile(path.string()));
  EXPECT_EQ(document.Root()->Child("A")->Text(), longValue);
  EXPECT_EQ(document.Root()->Child("B")->Text(), "2");
}

// The keys step two blanks deeper per level down to column 300, and then a dash at column 400 and
// a scalar at column 401 jump far deeper. The check is only that the parse ends and that B, back
// at column 0, lands at the root.
TEST(YamlReader, DeepIndentationStaysInsideTheTables) {
  Yaml document;
  std::string text = "A:\n";
  for (int level = 1; level <= 150; ++level) text += std::string(2 * level, ' ') + "k: \n";
  text += std::string(400, ' ') + "- x\n" + std::string(401, ' ') + "scalar\nB: 2\n";
  document.ParseText(text);
  EXPECT_EQ(document.Root()->Child("B")->Text(), "2");
}

// The single line holds 200000 dash-and-blank pairs, 400000 characters in all, before its scalar.
// The root must still come out as a map that holds B.
TEST(YamlReader, ManyDashesOnOneLineNeedNoDeepStack) {
  Yaml document;
  std::string line;
  for (int i = 0; i < 200000; ++i) line += "- ";
  document.ParseText(line + "x\nB: 2\n");
  EXPECT_EQ(document.Root()->Kind(), YamlNode::Map);
  EXPECT_EQ(document.Root()->Child("B")->Text(), "2");
}

// The writer's line list goes straight into the Yaml constructor with no text file in between.
// DocumentText puts the separator first. An empty list under X writes just "X: " with nothing
// below it.
TEST(YamlReader, DocumentFromWriterLines) {
  auto lines = NewYamlStringList();
  lines->AddKeyValue("File", "run.mac");
  auto flow = NewYamlStringList();
  flow->AddSequenceItem("a");
  flow->AddSequenceItem("b");
  lines->AddKeyList("Flow", flow);
  lines->AddKeyList("X", NewYamlStringList());
  Yaml document(lines);
  EXPECT_EQ(document.DocumentText(), "---\nFile: run.mac\nFlow: \n- a\n- b\nX: \n");
  EXPECT_TRUE(YamlHasTopKey(document, "Flow"));
  EXPECT_FALSE(YamlHasTopKey(document, "Y"));
  EXPECT_EQ(YamlTrimmedText(YamlTopValue(document, "File")), "run.mac");
}

// The folder "new" does not exist beforehand, and SaveFile has to make it. The count of one entry
// shows that only doc.yaml is left there. Key b was set first, but a is written first.
TEST(YamlReader, SaveFileWritesTheDocumentThroughAFreshFolder) {
  testsupport::ScopedTempDir dir;
  const auto path = dir.path() / "new" / "doc.yaml";
  Yaml document;
  document.Child("b") = S("2");
  document.Child("a") = S("1");
  ASSERT_TRUE(document.SaveFile(path.string()));
  EXPECT_EQ(testsupport::ReadFileBytes(path), "---\na: 1\nb: 2\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

// The intended parent folder is an existing regular file, so it cannot be made and SaveFile
// returns false.
TEST(YamlReader, SaveFileReportsAFolderThatCannotBeMade) {
  testsupport::ScopedTempDir dir;
  testsupport::WriteFileBytes(dir.path() / "file", "x");
  Yaml document;
  EXPECT_FALSE(document.SaveFile((dir.path() / "file" / "doc.yaml").string()));
}

// The held pYamlNode keeps the Objects subtree usable after Reset, after a second parse and after
// the document itself is destroyed.
TEST(YamlReader, NodesOutliveTheirDocumentAndStayChangeable) {
  pYamlNode objects;
  {
    Yaml document;
    document.ParseText("Objects:\n- Name: a\n  Layer: 1\n- Name: b\nOther: x\n");
    objects = document.Child("Objects");
    document.Reset();  // the document lets go of the first tree
    document.ParseText("Fresh: 1\n");
  }
  // This is a reference to the holder inside the sequence, so the edits below change the tree that
  // objects still points to.
  pYamlNode& first = objects->Item(0);
  for (int i = 0; i < 200; ++i) first->Child("Key" + std::to_string(i)) = S(std::to_string(i));
  // The reference is taken before Zeta is added. Assigning through it must still reach the Layer
  // entry, which Child("Layer") then returns.
  pYamlNode& layer = first->Child("Layer");
  first->Child("Zeta") = S("z");  // holders stay where they are while keys are added
  layer = S("2");
  first->RemoveKey("Name");
  EXPECT_EQ(YamlTrimmedText(first->Child("Layer")), "2");
  EXPECT_EQ(YamlTrimmedText(first->Child("Key150")), "150");
  EXPECT_FALSE(first->HasKey("Name"));
  EXPECT_EQ(Dump(objects->Item(1)), "{Name: 'b'}");
}

// ---- Round trips of random trees shaped like a drawing dump ----

class TreeMaker {
 public:
  // A fixed seed makes every run build the same trees, so a failing round number can be repeated.
  explicit TreeMaker(unsigned seed) : random_(seed) {}

  // Returns a whole number from 0 to n-1 with equal chance, so n must be at least 1, and Pick(1)
  // always gives 0.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Most of the samples look like syntax the reader treats specially: separators, bars,
  // colon-blank pairs, quotes, dashes, hashes, tabs, carriage returns and line feeds in several
  // places.
  std::string Text() {
    static const char* const kSamples[] = {
        "", "0", "1.5", "-2.25E-7", "Front piece", "a: b", "key:", "- item", "|", " |",
        "\"quoted\"", "\"", "  padded ", "\t", "line\nbreak", "\n", "trailing\n", "---",
        "# hash", "[1, 2]", "{k: v}", "caf\xe9", "x\r", "a\r\nb", "\n\n- x: y\n  |"};
    // Pick(3) is nonzero two times in three, and then a fixed sample is taken. Otherwise a random
    // string is built.
    if (Pick(3) > 0) return kSamples[Pick(sizeof kSamples / sizeof *kSamples)];
    static const char kAlphabet[] = "ab Z9:-|\"#\n\r\t\x80\xff.";
    std::string text;
    // Takes 0 to 7 characters, so the result may be empty. The minus one keeps the array's
    // terminating NUL out of the picks.
    for (int n = Pick(8); n > 0; --n) text += kAlphabet[Pick(sizeof kAlphabet - 1)];
    return text;
  }

  // Keys are the program's own names: no colon, no blank at either end, no leading dash.
  std::string Key() {
    static const char* const kKeys[] = {"Name", "X", "Y", "Layer", "Points", "Arrow", "PointType",
                                        "Two words", "caf\xe9", "\"q\"", "a#b", "_9", "b", "B"};
    return kKeys[Pick(sizeof kKeys / sizeof *kKeys)];
  }

  // At depth 0 the node is always a scalar. Above that, kind 0 gives a sequence, 1 a map and 2 a
  // scalar, each with one chance in three. Every container gets 1 to 4 children built one level
  // lower, so Tree(4) nests at most four containers deep.
  pYamlNode Tree(int depth) {
    const int kind = depth == 0 ? 2 : Pick(3);
    if (kind == 2) return S(Text());
    auto node = NewYamlNode(kind == 0 ? YamlNode::Sequence : YamlNode::Map);
    // Starting at 1 + Pick(4) means a container is never empty.
    for (int n = 1 + Pick(4); n > 0; --n) {
      if (kind == 0)
        node->Append(Tree(depth - 1));
      else
        node->Insert(Key(), Tree(depth - 1));
    }
    return node;
  }

  // Objects holding points with names, coordinates and grading arrows.
  pYamlNode Drawing() {
    // Builds 1 to 3 objects, each with 1 to 4 points. About half the points carry an arrow of 1 or
    // 2 entries, and every leaf value is a random Text.
    auto objects = NewYamlNode(YamlNode::Sequence);
    for (int o = 1 + Pick(3); o > 0; --o) {
      auto points = NewYamlNode(YamlNode::Sequence);
      for (int p = 1 + Pick(4); p > 0; --p) {
        auto point = M({{"Name", S(Text())}, {"X", S(Text())}, {"Y", S(Text())}});
        // Pick(2) is 1 half the time, and only then does the point get an arrow.
        if (Pick(2)) {
          auto arrow = NewYamlNode(YamlNode::Sequence);
          for (int a = 1 + Pick(2); a > 0; --a)
            arrow->Append(M({{"Layer", S(Text())}, {"X", S(Text())}, {"Y", S(Text())}}));
          point->Insert("Arrow", arrow);
        }
        points->Append(point);
      }
      objects->Append(M({{"Name", S(Text())}, {"Points", points}, {"Layer", S(Text())}}));
    }
    return M({{"Objects", objects}, {"Notes", S(Text())}});
  }

 private:
  std::mt19937 random_;
};

// Runs 400 rounds: odd rounds build a Drawing and even rounds a Tree(4). On a mismatch, the
// message gives the round and the written lines.
TEST(YamlRoundTrip, RandomTreesSurviveWriteAndRead) {
  TreeMaker maker(20240611);
  for (int round = 0; round < 400; ++round) {
    // The document root is a map or a sequence, as every file the program writes.
    pYamlNode tree = round % 2 ? maker.Drawing() : maker.Tree(4);
    // Tree(4) may return a lone scalar, so that scalar is wrapped under the key Value to keep the
    // root a container.
    if (tree->Kind() == YamlNode::Scalar) tree = M({{"Value", tree}});
    // The tree is written to lines and read back through the Yaml constructor, with no text file
    // in between.
    auto lines = tree->ToLines();
    Yaml document(lines);
    ASSERT_EQ(Dump(document.Root()), Dump(tree)) << "round " << round << "\n" << lines->JoinLines();
  }
}

// All 20 rounds save to the same path, so each SaveFile replaces the file from the round before.
// Each read then goes through LoadFile.
TEST(YamlRoundTrip, DocumentTextSurvivesAFile) {
  testsupport::ScopedTempDir dir;
  TreeMaker maker(7);
  for (int round = 0; round < 20; ++round) {
    Yaml written;
    written.Root() = maker.Drawing();
    const auto path = (dir.path() / "dump.yaml").string();
    ASSERT_TRUE(written.SaveFile(path));
    Yaml read;
    ASSERT_TRUE(read.LoadFile(path));
    ASSERT_EQ(Dump(read.Root()), Dump(written.Root())) << written.DocumentText();
  }
}

}  // namespace
