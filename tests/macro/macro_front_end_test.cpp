// The scanner's handling of blanks and constants, and the storage of the
// parser's nodes, on texts larger than the other tests use.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "macro/macro_ast.h"
#include "macro/macro_parser.h"
#include "macro/macro_scanner.h"
#include "macro/symbol.h"
#include "tests/macro/tree_dump.h"

using macrotest::ScanDump;

namespace {

// Blanks are no lexeme: a run longer than the token limit is skipped and counted.
TEST(MacroFrontEnd, LongRunsOfBlanksAreNoToken) {
  const std::string blanks(9000, ' ');
  EXPECT_EQ(ScanDump("a" + blanks + "b\n" + blanks + "\tc\r\n\t" + blanks + "d", true),
            "I(a)@1:1 I(b)@1:9002 I(c)@2:9002 I(d)@3:9002");
}

// A constant's value is the double nearest to its decimal digits, suffix letters
// ignored: whatever way it is worked out, it is the value strtod gives.
TEST(MacroFrontEnd, ConstantsAreTheNearestDouble) {
  std::vector<std::string> lexemes = {"0", "0.0", "5.", ".5", "017", "1.25", "3.5f", "10ul", "7LU", "0.1", "0.3",
                                      "2.675", "9007199254740991", "9007199254740992", "9007199254740993",
                                      "9007199254740993.5", "900719925474099.35", "0.0000000000000000000001",
                                      "0.00000000000000000000001", "1.2345678901234567890123", "123456789012345678901234567890",
                                      "1.5e2", "1e-5f", "4.9406564584124654e-324", "1e400", "00000000000000000000000001.5"};
  std::uint64_t seed = 12345;
  auto next = [&seed](std::uint64_t bound) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return (seed >> 33) % bound;
  };
  for (int i = 0; i < 5000; ++i) {
    std::string digits;
    const std::uint64_t length = 1 + next(20);
    for (std::uint64_t d = 0; d < length; ++d) digits += static_cast<char>('0' + next(10));
    const std::uint64_t point = next(length + 2);
    if (point <= length) digits.insert(point, ".");
    if (digits == ".") digits = "0.";
    lexemes.push_back(digits);
  }
  for (const std::string& lexeme : lexemes) {
    MacroScanner scanner(lexeme);
    ASSERT_EQ(scanner.Next(), 258) << lexeme;
    EXPECT_EQ(scanner.Number(), std::strtod(lexeme.c_str(), nullptr)) << lexeme;
  }
}

// Parses `text`, which must be accepted, and hands over the chain.
MacroAstNode* Parse(const std::string& text) {
  ScanLine = 1;
  ScanColumn = 0;
  SetSyntaxError(false);
  SetAstDefinitions(nullptr);
  MacroScanner scanner(text);
  EXPECT_EQ(MacroParser(scanner), 0);
  MacroAstNode* chain = AstDefinitions();
  SetAstDefinitions(nullptr);
  return chain;
}

// The statements of the body of the chain's first function.
std::vector<MacroAstNode*> Statements(MacroAstNode* chain) {
  std::vector<MacroAstNode*> statements;
  for (MacroAstNode* list = AstThird(chain); list != nullptr && list->kind == astStatement; list = list->second)
    statements.push_back(list);
  return statements;
}

// Literals of every length up to the token limit, around the sizes where a node
// and its text no longer fit the space the nodes share.
TEST(MacroFrontEnd, LiteralsOfEveryLengthKeepTheirText) {
  std::vector<std::string> literals;
  for (int length : {0, 1, 6, 7, 8, 9, 100, 4030, 4040, 4041, 4042, 4043, 4044, 4045, 4046, 4047, 4048, 4049,
                     4050, 4100, 5000, 8189}) {
    literals.push_back("\"" + std::string(static_cast<std::size_t>(length), static_cast<char>('a' + length % 26)) +
                       "\"");
  }
  std::string text = "f() {\n";
  for (const std::string& literal : literals) text += "  s = " + literal + "; x = 1.5;\n";
  text += "}\n";
  MacroAstNode* chain = Parse(text);
  ASSERT_NE(chain, nullptr);
  const std::vector<MacroAstNode*> statements = Statements(chain);
  ASSERT_EQ(statements.size(), 2 * literals.size());
  for (std::size_t i = 0; i < literals.size(); ++i) {
    const MacroAstNode* literal = statements[2 * i]->first->first->second;
    ASSERT_NE(AstText(literal), nullptr);
    EXPECT_EQ(AstText(literal), literals[i]);
    EXPECT_EQ(literal->line, static_cast<int>(i) + 2);
    EXPECT_EQ(AstNumber(statements[2 * i + 1]->first->first->second), 1.5);
  }
  FreeAst(chain);
}

// Nodes released in another order than they were made (every other statement
// first, then the rest from the last) leave the others whole.
TEST(MacroFrontEnd, NodesOutliveTheirReleasedNeighbours) {
  constexpr int kStatements = 20000;
  std::string text = "f() {\n";
  for (int i = 0; i < kStatements; ++i)
    text += "  p" + std::to_string(i) + " = addpoint(" + std::to_string(i) + ".25, \"L" + std::to_string(i) + "\");\n";
  text += "}\n";
  MacroAstNode* chain = Parse(text);
  ASSERT_NE(chain, nullptr);
  std::vector<MacroAstNode*> statements = Statements(chain);
  ASSERT_EQ(statements.size(), static_cast<std::size_t>(kStatements));
  auto check = [](const MacroAstNode* statement, int i) {
    const MacroAstNode* assign = statement->first->first;
    EXPECT_STREQ(AstText(assign->first->first), ("p" + std::to_string(i)).c_str());
    const MacroAstNode* arguments = assign->second->second;
    EXPECT_EQ(AstNumber(arguments->first), i + 0.25);
    EXPECT_STREQ(AstText(arguments->second), ("\"L" + std::to_string(i) + "\"").c_str());
  };
  for (int i = 0; i < kStatements; i += 2) {
    FreeAst(statements[static_cast<std::size_t>(i)]->first);
    statements[static_cast<std::size_t>(i)]->first = nullptr;
  }
  for (int i = kStatements - 1; i >= 0; i -= 2) {
    check(statements[static_cast<std::size_t>(i)], i);
    FreeAst(statements[static_cast<std::size_t>(i)]->first);
    statements[static_cast<std::size_t>(i)]->first = nullptr;
  }
  FreeAst(chain);
  // Parsing again after everything was released starts afresh.
  chain = Parse("g() { q = 2; }");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(macrotest::AstDump(chain), "Function{Identifier:g, _, Statement{#59{={Var {Identifier:q}, 2}}}}");
  FreeAst(chain);
}

}  // namespace
