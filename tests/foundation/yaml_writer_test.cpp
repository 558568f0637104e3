/*
 * Tests what the writer puts out. Small trees must give exact ToText lines, and the YamlStringList
 * builders must give the right prefixes. For each awkward value, the first line written as a key's
 * value and as a sequence item is checked, and Yaml must read those lines back to the same tree,
 * also nested one level down.
 */
#include "foundation/yaml_writer.h"

#include <gtest/gtest.h>

#include "foundation/yaml_reader.h"
#include "tests/foundation/yaml_test_helpers.h"

using yamltest::Dump;
using yamltest::Escaped;
using yamltest::L;
using yamltest::M;
using yamltest::S;

namespace {

// One write case: a tree built with S, M and L and the exact text its ToText must give.
struct TreeCase {
  const char* name;
  pYamlNode tree;
  const char* text;
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class YamlTreeText : public ::testing::TestWithParam<TreeCase> {};

TEST_P(YamlTreeText, WritesTheDocumentedLines) {
  EXPECT_EQ(GetParam().tree->ToText(), GetParam().text);
}

// An empty scalar writes "- " as an item, but an Unset item writes no line at all, so three items
// give two lines. A multi-line value opens a bar block whose lines sit two blanks deeper than its
// key. The trailing line feed of "a\n\nb\n" gives a last block line that holds only the indent.
INSTANTIATE_TEST_SUITE_P(
    Trees, YamlTreeText,
    ::testing::Values(
        TreeCase{"KeysSorted", M({{"b", S("2")}, {"a", S("1")}}), "a: 1\nb: 2\n"},
        TreeCase{"SequenceAtKeyColumn", M({{"k", L({S("x"), S("y")})}}), "k: \n- x\n- y\n"},
        TreeCase{"NestedMap", M({{"k", M({{"a", S("1")}})}}), "k: \n  a: 1\n"},
        TreeCase{"SequenceOfMaps", L({M({{"a", S("1")}, {"b", S("2")}}), M({{"a", S("3")}})}),
                 "- a: 1\n  b: 2\n- a: 3\n"},
        TreeCase{"KeyHoldingSequenceOfMaps",
                 M({{"k", L({M({{"a", S("1")}, {"b", S("2")}}), M({{"a", S("3")}})})}}),
                 "k: \n- a: 1\n  b: 2\n- a: 3\n"},
        TreeCase{"SequenceOfSequence", L({L({S("x"), S("y")})}), "- - x\n  - y\n"},
        TreeCase{"EmptyValues",
                 M({{"e", S("")}, {"m", M({})}, {"u", NewYamlNode(YamlNode::Unset)}}),
                 "e: \nm: \nu: \n"},
        TreeCase{"EmptyAndUnsetItems", L({S(""), NewYamlNode(YamlNode::Unset), S("z")}),
                 "- \n- z\n"},
        TreeCase{"MultiLineValueNested", M({{"o", M({{"n", S("one\ntwo\nthree")}})}}),
                 "o: \n  n: |\n    one\n    two\n    three\n"},
        TreeCase{"MultiLineItemInMap", L({M({{"k", S("a\n\nb\n")}})}),
                 "- k: |\n    a\n    \n    b\n    \n"},
        TreeCase{"RootScalar", S("plain"), "plain\n"}));

// Even with nothing in it, a document writes the separator line and one empty line.
TEST(YamlWriter, EmptyDocumentIsASeparatorAndOneEmptyLine) {
  Yaml document;
  EXPECT_EQ(document.DocumentText(), "---\n\n");
}

// An empty list under a key still writes its "empty: " line, but an empty list added as an item
// writes nothing. The items list gets "- " on its first line and two blanks on the rest. No block
// lines were added, so BlockStyle stays false.
TEST(YamlWriter, KeyListAndSequenceListPrefixes) {
  auto child = NewYamlStringList();
  child->AddKeyValue("a", "1");
  child->AddKeyValue("b", "2");
  YamlStringList out;
  out.AddKeyList("k", child);
  out.AddKeyList("empty", NewYamlStringList());
  out.AddSequenceList(child);
  out.AddSequenceList(NewYamlStringList());
  EXPECT_EQ(out.JoinLines(), "k: \n  a: 1\n  b: 2\nempty: \n- a: 1\n  b: 2\n");
  EXPECT_FALSE(out.BlockStyle);
}

// A map whose first key begins with a dash is no sequence: it is indented under its
// key and reads back there (a hand-edited settings file once lost every setting of
// its root key this way).
TEST(YamlWriter, MapsWhoseFirstKeyBeginsWithADashStayUnderTheirKey) {
  // Tries keys that start with a dash, including the separator itself and the separator followed
  // by text. Each must read back under ROOT, with next still at the top level.
  for (const char* key : {"-x", "-", "---", "--- a"}) {
    SCOPED_TRACE(Escaped(key));
    const pYamlNode tree = M({{"ROOT", M({{key, S("1")}, {"zz", S("2")}})}, {"next", S("3")}});
    Yaml document;
    document.ParseText(tree->ToText());
    EXPECT_EQ(Dump(document.Root()), Dump(tree));
  }
  // The map goes two blanks deeper than its key, while a sequence stays at the key's column.
  EXPECT_EQ(M({{"k", M({{"-x", S("1")}})}})->ToText(), "k: \n  -x: 1\n");
}

// Splitting "x\n\ny\n" at line feeds gives x, an empty piece, y and an empty piece. All four are
// kept, each indented two blanks, and BlockStyle becomes true.
TEST(YamlWriter, BlockLinesKeepEmptyPieces) {
  YamlStringList out;
  out.AddBlockLines("x\n\ny\n");
  EXPECT_EQ(out.JoinLines(), "  x\n  \n  y\n  \n");
  EXPECT_TRUE(out.BlockStyle);
}

// Values that the reader would change if they stood as they are: each is written
// in a form that reads back byte for byte, both as a key's value and as an item.
struct ValueCase {
  const char* value;
  const char* keyLine;   // first line written for the key "k"
  const char* itemLine;  // first line written as a sequence item
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << "'" << Escaped(c.value) << "'"; }

class YamlValueForm : public ::testing::TestWithParam<ValueCase> {};

// The item is followed by "next", so the test also sees where the written item ends.
TEST_P(YamlValueForm, WritesAFormThatReadsBackUnchanged) {
  const ValueCase& c = GetParam();
  const std::string value = c.value;

  auto asKey = NewYamlStringList();
  asKey->AddKeyValue("k", value);
  EXPECT_EQ(asKey->Line(0), c.keyLine);
  Yaml keyDocument(asKey);
  EXPECT_EQ(Dump(keyDocument.Root()), Dump(M({{"k", S(value)}})));

  auto asItem = NewYamlStringList();
  asItem->AddSequenceItem(value);
  asItem->AddSequenceItem("next");
  EXPECT_EQ(asItem->Line(0), c.itemLine);
  Yaml itemDocument(asItem);
  EXPECT_EQ(Dump(itemDocument.Root()), Dump(L({S(value), S("next")})));

  // The same one level down, where the reader's blocks once went astray.
  auto nested = NewYamlStringList();
  nested->AddKeyList("outer", asKey);
  nested->AddKeyList("list", asItem);
  nested->AddKeyValue("z", "after");
  Yaml nestedDocument(nested);
  EXPECT_EQ(Dump(nestedDocument.Root()),
            Dump(M({{"outer", M({{"k", S(value)}})}, {"list", L({S(value), S("next")})}, {"z", S("after")}})));
}

// "a: b" stays plain as a key's value, but as an item it becomes a bar block, since "- a: b" would
// read as a one-key map. Quoting wraps the value in one more pair of quotes with nothing escaped,
// so "quoted" in quotes is written with doubled quotes, while a lone quote stands as it is. Every
// value holding a line feed is written as a block, and a trailing carriage return is quoted.
INSTANTIATE_TEST_SUITE_P(
    Values, YamlValueForm,
    ::testing::Values(
        // Plain values stand as they are.
        ValueCase{"plain words", "k: plain words", "- plain words"},
        ValueCase{"", "k: ", "- "},
        ValueCase{"-", "k: -", "- -"},
        ValueCase{"a:b", "k: a:b", "- a:b"},
        ValueCase{"\"half", "k: \"half", "- \"half"},
        ValueCase{"[a, b]", "k: [a, b]", "- [a, b]"},
        ValueCase{"# not a comment", "k: # not a comment", "- # not a comment"},
        // Values the reader would change.
        ValueCase{"a: b", "k: a: b", "- |"},
        ValueCase{"ends with colon:", "k: ends with colon:", "- |"},
        ValueCase{"- x", "k: - x", "- \"- x\""},
        ValueCase{"|", "k: \"|\"", "- \"|\""},
        ValueCase{"  padded  ", "k: \"  padded  \"", "- \"  padded  \""},
        ValueCase{"\ttab", "k: \"\ttab\"", "- \"\ttab\""},
        ValueCase{"\"quoted\"", "k: \"\"quoted\"\"", "- \"\"quoted\"\""},
        ValueCase{"\"", "k: \"", "- \""},
        ValueCase{"\"a: b\"", "k: \"\"a: b\"\"", "- |"},
        ValueCase{"one\ntwo", "k: |", "- |"},
        ValueCase{"\nleading empty line", "k: |", "- |"},
        ValueCase{"trailing line feed\n", "k: |", "- |"},
        ValueCase{"\n", "k: |", "- |"},
        ValueCase{"a\n---\n  indented\n|", "k: |", "- |"},
        ValueCase{"windows\r\nline\r\n", "k: |", "- |"},
        ValueCase{"ends with cr\r", "k: \"ends with cr\r\"", "- \"ends with cr\r\""}));

}  // namespace
