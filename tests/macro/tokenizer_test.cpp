/*
 * Checks the conversion of the parser's AST into the Symbol tree. ParseSource parses a text and,
 * when asked, converts it; the tests compare SymbolDump strings of whole programs, function bodies
 * and statements, check the text of constants against GeneralNumberText at 15 digits, and check
 * the line each symbol takes. They also check that a Tokenizer run over an already parsed chain
 * leaves that chain intact and builds the same tree, lines included, as ParseSource does while
 * parsing.
 */
#include "macro/tokenizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "macro/macro_ast.h"
#include "macro/macro_parser.h"
#include "macro/parse_source.h"
#include "tests/macro/tree_dump.h"
#include "tests/support/test_env.h"

using macrotest::SymbolDump;

namespace {

std::string ProgramTree(const std::string& text) {
  // The second argument asks ParseSource for the converted tree; the error state it leaves is read
  // right after.
  const std::unique_ptr<Symbol> root = ParseSource(text, true);
  EXPECT_FALSE(HasSyntaxError()) << text << ": " << SyntaxErrorMessage();
  return SymbolDump(root.get());
}

// The statement list of the body of `f() { body }`.
std::string BodyTree(const std::string& body) {
  const std::unique_ptr<Symbol> root = ParseSource("f() { " + body + " }", true);
  EXPECT_FALSE(HasSyntaxError()) << body << ": " << SyntaxErrorMessage();
  // The root's first child is the function's Func Decl, whose fourth child is its Block; anything
  // else reports "no block" rather than dumping a wrong tree.
  const Symbol* block = root->GetChild(0)->GetChild(3);
  if (block == nullptr || block->Kind != symBlock) return "no block";
  // The Block's second child is the statement list between its braces.
  return SymbolDump(block->GetChild(1));
}

TEST(Tokenizer, ConvertsTheSampleProgram) {
  // Each definition is a Decls holding it and the Decls of the rest, ending in an empty Decls; a
  // variable without brackets still gets an empty Array and an empty Var List.
  EXPECT_EQ(ProgramTree("double x; main() { x = 2 * 3; }"),
            "Decls(57) [ Var Decl(79) [ Type(76) [ double(38) ], Var(78) [ Id(42) x, Array(54) [ ] ], "
            "Var List(80) [ ], ;(19) ], Decls(57) [ Func Decl(59) [ Func ID(60) [ Id(42) main ], ((12), )(13), "
            "Block(55) [ {(22), Stm List(74) [ Normal Stm(61) [ Op Assign(65) [ Value(77) [ Id(42) x ], =(30), "
            "Op Mult(68) [ Value(77) [ DecLiteral(36) 2 ], *(14), Value(77) [ DecLiteral(36) 3 ] ] ], ;(19) ], "
            "Stm List(74) [ ] ], }(24) ] ], Decls(57) [ ] ] ]");
}

TEST(Tokenizer, ConvertsFunctionHeads) {
  // An empty text gives just the empty Decls root.
  EXPECT_EQ(ProgramTree(""), "Decls(57) [ ]");
  EXPECT_EQ(ProgramTree("main() { }"),
            "Decls(57) [ Func Decl(59) [ Func ID(60) [ Id(42) main ], ((12), )(13), "
            "Block(55) [ {(22), Stm List(74) [ ], }(24) ] ], Decls(57) [ ] ]");
  // With a return type, Func ID holds a Type before the name; parameters nest to the right, each
  // Param(72) holding one Param(71), a comma and the rest, with the last standing alone.
  EXPECT_EQ(ProgramTree("double f(double a, point b, string c) { ; }"),
            "Decls(57) [ Func Decl(59) [ Func ID(60) [ Type(76) [ double(38) ], Id(42) f ], ((12), "
            "Param(72) [ Param(71) [ Type(76) [ double(38) ], Id(42) a ], ,(16), "
            "Param(72) [ Param(71) [ Type(76) [ point(47) ], Id(42) b ], ,(16), "
            "Param(71) [ Type(76) [ string(50) ], Id(42) c ] ] ], )(13), "
            "Block(55) [ {(22), Stm List(74) [ Normal Stm(61) [ ;(19) ], Stm List(74) [ ] ], }(24) ] ], "
            "Decls(57) [ ] ]");
  EXPECT_EQ(ProgramTree("colortype g(linetype l) { }"),
            "Decls(57) [ Func Decl(59) [ Func ID(60) [ Type(76) [ colortype(35) ], Id(42) g ], ((12), "
            "Param(71) [ Type(76) [ linetype(44) ], Id(42) l ], )(13), "
            "Block(55) [ {(22), Stm List(74) [ ], }(24) ] ], Decls(57) [ ] ]");
}

TEST(Tokenizer, ConvertsGlobalDeclarations) {
  // Later variables of the same declaration hang from nested Var Lists, each starting with its
  // comma; an initializer follows the Array after "=".
  EXPECT_EQ(ProgramTree("object o[4], p = 1; patterntype t;"),
            "Decls(57) [ Var Decl(79) [ Type(76) [ object(45) ], Var(78) [ Id(42) o, Array(54) [ [(20), "
            "Value(77) [ DecLiteral(36) 4 ], ](21) ] ], Var List(80) [ ,(16), Var(78) [ Id(42) p, Array(54) [ ], "
            "=(30), Value(77) [ DecLiteral(36) 1 ] ], Var List(80) [ ] ], ;(19) ], "
            "Decls(57) [ Var Decl(79) [ Type(76) [ patterntype(46) ], Var(78) [ Id(42) t, Array(54) [ ] ], "
            "Var List(80) [ ], ;(19) ], Decls(57) [ ] ] ]");
}

// One function body and the dump expected for its statement list, or the number text expected for
// its constant.
struct BodyCase {
  std::string body;
  std::string tree;
};

TEST(Tokenizer, ConvertsStatements) {
  // "%=" comes out as kind 27, whose name is "+=", with the operator's own text after it; "{ }"
  // becomes an empty statement, while a block with statements keeps its Block. Binary operators of
  // equal rank, and the comma, nest to the left.
  const BodyCase cases[] = {
      {"a %= b;",
       "Stm List(74) [ Normal Stm(61) [ Op Assign(65) [ Value(77) [ Id(42) a ], +=(27) %=, Value(77) [ Id(42) b ] ], "
       ";(19) ], Stm List(74) [ ] ]"},
      {";", "Stm List(74) [ Normal Stm(61) [ ;(19) ], Stm List(74) [ ] ]"},
      {"{ }", "Stm List(74) [ Normal Stm(61) [ ;(19) ], Stm List(74) [ ] ]"},
      {"{ f(); }",
       "Stm List(74) [ Normal Stm(61) [ Block(55) [ {(22), Stm List(74) [ Normal Stm(61) [ Value(77) [ Id(42) f, "
       "((12), )(13) ], ;(19) ], Stm List(74) [ ] ], }(24) ] ], Stm List(74) [ ] ]"},
      {"return;", "Stm List(74) [ Normal Stm(61) [ return(48), ;(19) ], Stm List(74) [ ] ]"},
      {"return 5;",
       "Stm List(74) [ Normal Stm(61) [ return(48), Value(77) [ DecLiteral(36) 5 ], ;(19) ], Stm List(74) [ ] ]"},
      {"f(a, b, c);",
       "Stm List(74) [ Normal Stm(61) [ Value(77) [ Id(42) f, ((12), Expr(58) [ Expr(58) [ Value(77) [ Id(42) a ], "
       ",(16), Value(77) [ Id(42) b ] ], ,(16), Value(77) [ Id(42) c ] ], )(13) ], ;(19) ], Stm List(74) [ ] ]"},
      {"a[i] = -(x)++ || !\"s\";",
       "Stm List(74) [ Normal Stm(61) [ Op Assign(65) [ Op Array(64) [ Value(77) [ Id(42) a ], [(20), "
       "Value(77) [ Id(42) i ], ](21) ], =(30), Op Or(69) [ Op Unary(70) [ -(6), Op Unary(70) [ Value(77) [ ((12), "
       "Value(77) [ Id(42) x ], )(13) ], ++(26) ] ], ||(23), Op Unary(70) [ !(8), Value(77) [ StringLiteral(51) "
       "\"s\" ] ] ] ], ;(19) ], Stm List(74) [ ] ]"},
      {"x-- ; y = +z;",
       "Stm List(74) [ Normal Stm(61) [ Op Unary(70) [ Value(77) [ Id(42) x ], --(7) ], ;(19) ], "
       "Stm List(74) [ Normal Stm(61) [ Op Assign(65) [ Value(77) [ Id(42) y ], =(30), Op Unary(70) [ +(25), "
       "Value(77) [ Id(42) z ] ] ], ;(19) ], Stm List(74) [ ] ] ]"},
      {"a == b != c; a < b > c <= d >= e; a - b + c / d % e && f;",
       "Stm List(74) [ Normal Stm(61) [ Op Equate(67) [ Op Equate(67) [ Value(77) [ Id(42) a ], ==(32), "
       "Value(77) [ Id(42) b ] ], !=(9), Value(77) [ Id(42) c ] ], ;(19) ], Stm List(74) [ Normal Stm(61) [ "
       "Op Compare(66) [ Op Compare(66) [ Op Compare(66) [ Op Compare(66) [ Value(77) [ Id(42) a ], <(28), "
       "Value(77) [ Id(42) b ] ], >(33), Value(77) [ Id(42) c ] ], <=(29), Value(77) [ Id(42) d ] ], >=(34), "
       "Value(77) [ Id(42) e ] ], ;(19) ], Stm List(74) [ Normal Stm(61) [ Op And(63) [ Op Add(62) [ "
       "Op Add(62) [ Value(77) [ Id(42) a ], -(6), Value(77) [ Id(42) b ] ], +(25), Op Mult(68) [ Op Mult(68) [ "
       "Value(77) [ Id(42) c ], /(17), Value(77) [ Id(42) d ] ], %(10), Value(77) [ Id(42) e ] ] ], &&(11), "
       "Value(77) [ Id(42) f ] ], ;(19) ], Stm List(74) [ ] ] ] ]"},
      {"a -= 1, b *= 2; c /= 3;",
       "Stm List(74) [ Normal Stm(61) [ Expr(58) [ Op Assign(65) [ Value(77) [ Id(42) a ], -=(31), Value(77) [ "
       "DecLiteral(36) 1 ] ], ,(16), Op Assign(65) [ Value(77) [ Id(42) b ], *=(15), Value(77) [ DecLiteral(36) 2 ] "
       "] ], ;(19) ], Stm List(74) [ Normal Stm(61) [ Op Assign(65) [ Value(77) [ Id(42) c ], /=(18), Value(77) [ "
       "DecLiteral(36) 3 ] ], ;(19) ], Stm List(74) [ ] ] ]"},
      {"double a = 1, b[a + 1];",
       "Stm List(74) [ Var Decl(79) [ Type(76) [ double(38) ], Var(78) [ Id(42) a, Array(54) [ ], =(30), "
       "Value(77) [ DecLiteral(36) 1 ] ], Var List(80) [ ,(16), Var(78) [ Id(42) b, Array(54) [ [(20), "
       "Op Add(62) [ Value(77) [ Id(42) a ], +(25), Value(77) [ DecLiteral(36) 1 ] ], ](21) ] ], Var List(80) [ ] ], "
       ";(19) ], Stm List(74) [ ] ]"},
      {"selection s = \"x\";",
       "Stm List(74) [ Var Decl(79) [ Type(76) [ selection(49) ], Var(78) [ Id(42) s, Array(54) [ ], =(30), "
       "Value(77) [ StringLiteral(51) \"x\" ] ], Var List(80) [ ], ;(19) ], Stm List(74) [ ] ]"},
  };
  for (const auto& c : cases) EXPECT_EQ(BodyTree(c.body), c.tree) << c.body;
}

TEST(Tokenizer, ConvertsControlStatements) {
  // A for with empty clauses gets three empty Args and an empty Block for its ";" body. An if,
  // while or for is a Stm(73), but a do ... while is a Normal Stm(61), and the ";" after its
  // closing parenthesis becomes an empty statement of its own; without it the text still parses.
  const BodyCase cases[] = {
      {"for (;;) ;",
       "Stm List(74) [ Stm(73) [ for(41), ((12), Arg(53) [ ], ;(19), Arg(53) [ ], ;(19), Arg(53) [ ], )(13), "
       "Block(55) [ {(22), Stm List(74) [ ], }(24) ] ], Stm List(74) [ ] ]"},
      {"for (i = 0; i < 3; i++) { f(i); }",
       "Stm List(74) [ Stm(73) [ for(41), ((12), Op Assign(65) [ Value(77) [ Id(42) i ], =(30), Value(77) [ "
       "DecLiteral(36) 0 ] ], ;(19), Op Compare(66) [ Value(77) [ Id(42) i ], <(28), Value(77) [ DecLiteral(36) 3 "
       "] ], ;(19), Op Unary(70) [ Value(77) [ Id(42) i ], ++(26) ], )(13), Block(55) [ {(22), Stm List(74) [ "
       "Normal Stm(61) [ Value(77) [ Id(42) f, ((12), Value(77) [ Id(42) i ], )(13) ], ;(19) ], Stm List(74) [ ] ], "
       "}(24) ] ], Stm List(74) [ ] ]"},
      {"if (a) b; else { c; }",
       "Stm List(74) [ Stm(73) [ if(43), ((12), Value(77) [ Id(42) a ], )(13), Normal Stm(61) [ Value(77) [ "
       "Id(42) b ], ;(19) ], else(39), Block(55) [ {(22), Stm List(74) [ Normal Stm(61) [ Value(77) [ Id(42) c ], "
       ";(19) ], Stm List(74) [ ] ], }(24) ] ], Stm List(74) [ ] ]"},
      // Bodies and branches written without braces get the list they would
      // have inside braces; empty ones an empty list.
      {"if (a) return 1;",
       "Stm List(74) [ Stm(73) [ if(43), ((12), Value(77) [ Id(42) a ], )(13), Block(55) [ {(22), Stm List(74) [ "
       "Normal Stm(61) [ return(48), Value(77) [ DecLiteral(36) 1 ], ;(19) ], Stm List(74) [ ] ], }(24) ] ], "
       "Stm List(74) [ ] ]"},
      {"if (a) { } else ;",
       "Stm List(74) [ Stm(73) [ if(43), ((12), Value(77) [ Id(42) a ], )(13), Block(55) [ {(22), Stm List(74) [ ], "
       "}(24) ], else(39), Block(55) [ {(22), Stm List(74) [ ], }(24) ] ], Stm List(74) [ ] ]"},
      {"if (a) b; else if (c) d;",
       "Stm List(74) [ Stm(73) [ if(43), ((12), Value(77) [ Id(42) a ], )(13), Normal Stm(61) [ Value(77) [ "
       "Id(42) b ], ;(19) ], else(39), Block(55) [ {(22), Stm List(74) [ Stm(73) [ if(43), ((12), Value(77) [ "
       "Id(42) c ], )(13), Normal Stm(61) [ Value(77) [ Id(42) d ], ;(19) ] ], Stm List(74) [ ] ], }(24) ] ], "
       "Stm List(74) [ ] ]"},
      {"while (a) double y;",
       "Stm List(74) [ Stm(73) [ while(52), ((12), Value(77) [ Id(42) a ], )(13), Block(55) [ {(22), "
       "Stm List(74) [ Var Decl(79) [ Type(76) [ double(38) ], Var(78) [ Id(42) y, Array(54) [ ] ], "
       "Var List(80) [ ], ;(19) ], Stm List(74) [ ] ], }(24) ] ], Stm List(74) [ ] ]"},
      {"while (a) { }",
       "Stm List(74) [ Stm(73) [ while(52), ((12), Value(77) [ Id(42) a ], )(13), Block(55) [ {(22), "
       "Stm List(74) [ ], }(24) ] ], Stm List(74) [ ] ]"},
      {"do x++; while (x < 3) ;",
       "Stm List(74) [ Normal Stm(61) [ do(37), Block(55) [ {(22), Stm List(74) [ Normal Stm(61) [ Op Unary(70) [ "
       "Value(77) [ Id(42) x ], ++(26) ], ;(19) ], Stm List(74) [ ] ], }(24) ], while(52), ((12), Op Compare(66) [ "
       "Value(77) [ Id(42) x ], <(28), Value(77) [ DecLiteral(36) 3 ] ], )(13) ], Stm List(74) [ Normal Stm(61) [ "
       ";(19) ], Stm List(74) [ ] ] ]"},
      {"do { } while (0)",
       "Stm List(74) [ Normal Stm(61) [ do(37), Block(55) [ {(22), Stm List(74) [ ], }(24) ], while(52), ((12), "
       "Value(77) [ DecLiteral(36) 0 ], )(13) ], Stm List(74) [ ] ]"},
      {"while (a) while (b) c;",
       "Stm List(74) [ Stm(73) [ while(52), ((12), Value(77) [ Id(42) a ], )(13), Block(55) [ {(22), "
       "Stm List(74) [ Stm(73) [ while(52), ((12), Value(77) [ Id(42) b ], )(13), Block(55) [ {(22), "
       "Stm List(74) [ Normal Stm(61) [ Value(77) [ Id(42) c ], ;(19) ], Stm List(74) [ ] ], }(24) ] ], "
       "Stm List(74) [ ] ], }(24) ] ], Stm List(74) [ ] ]"},
  };
  for (const auto& c : cases) EXPECT_EQ(BodyTree(c.body), c.tree) << c.body;
}

TEST(Tokenizer, WritesNumbersWithFifteenDigits) {
  // Literals are read as decimal, so 017 gives 17; values are rounded to 15 significant digits and
  // written with E when large or small, as 1E300 and 1.5E-7; a character literal comes out as 0.
  const BodyCase cases[] = {
      {"0.1;", "0.1"},
      {"017;", "17"},
      {"12345678901234567;", "1.23456789012346E16"},
      {"0.12345678901234567;", "0.123456789012346"},
      {"1e300;", "1E300"},
      {"1.5e-7;", "1.5E-7"},
      {"'a';", "0"},
  };
  for (const auto& c : cases) {
    // The whole statement is the bare constant, so only its text varies between cases.
    const std::string expected = "Stm List(74) [ Normal Stm(61) [ Value(77) [ DecLiteral(36) " + c.tree +
                                 " ], ;(19) ], Stm List(74) [ ] ]";
    EXPECT_EQ(BodyTree(c.body), expected) << c.body;
  }
}

// The conversion lays out most constants itself; it must give the general
// number text at 15 digits whatever the number.
TEST(Tokenizer, WritesConstantsAsTheGeneralNumberText) {
  // Short decimals, values at the edge of 15 and 17 digits, the largest double, 1e400 beyond the
  // double range and the smallest subnormal, each checked against strtod's value.
  const char* literals[] = {
      "2",        "100",          "0.1",          "0.3",          "2.675",        "0.00001",
      "0.0000100000000001", "0.000123", "1e14",   "123456789012345", "999999999999999", "999999999999999.4",
      "1234567890123456", "100000000000000.5", "3.14159265358979", "3.141592653589793",
      "1.0000000000000002", "9.9999999999999995", "0.30000000000000004", "12345.678901234567",
      "1.7976931348623157e308", "1e400",      "0.1e1",        "4.9e-324",     "7.25e-6",      "65536.0625",
  };
  for (const char* literal : literals) {
    const std::unique_ptr<Symbol> root = ParseSource(std::string("main() { ") + literal + "; }", true);
    ASSERT_FALSE(HasSyntaxError()) << literal;
    // Decls, Func Decl, Block, Stm List, Normal Stm, Value and finally the DecLiteral.
    const Symbol* constant = root->GetChild(0)->GetChild(3)->GetChild(1)->GetChild(0)->GetChild(0)->GetChild(0);
    ASSERT_NE(constant, nullptr) << literal;
    EXPECT_EQ(constant->Kind, symDecLiteral) << literal;
    // The reference is strtod's double written by GeneralNumberText with 15 significant digits, so
    // the conversion must agree with it for every value.
    EXPECT_EQ(constant->GetText(), GeneralNumberText(std::strtod(literal, nullptr), 15)) << literal;
  }
}

// The same on many numbers at once: short decimals of every scale (the form the
// conversion lays out itself), and doubles of up to 17 digits near them.
TEST(Tokenizer, WritesRandomConstantsAsTheGeneralNumberText) {
  // A fixed seed makes every run check the same 20000 literals.
  std::mt19937_64 random(40);
  std::vector<std::string> literals;
  for (int i = 0; i < 20000; ++i) {
    // digits runs from 1 to 17; the divisions below cut whole, which has up to 17 digits, down to
    // at most that many: with digits 3 it is divided by 10 fourteen times.
    const int digits = 1 + static_cast<int>(random() % 17);
    std::uint64_t whole = random() % 100000000000000000ULL;
    for (int d = 17; d > digits; --d) whole /= 10;
    // exponent runs from -25 to 14.
    const int exponent = static_cast<int>(random() % 40) - 25;
    char text[64];
    // Every third literal is a double printed with %g at 1 to 17 significant digits; the rest are
    // the integer with the exponent written after an "e", such as 123e-4.
    if (i % 3 == 0) {
      const double value = static_cast<double>(whole) * std::pow(10.0, exponent);
      std::snprintf(text, sizeof text, "%.*g", 1 + static_cast<int>(random() % 17), value);
    } else {
      std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(whole), exponent);
    }
    literals.push_back(text);
  }
  std::string program = "main() {";
  // All literals go into one function, so a single parse converts them all in order.
  for (const std::string& literal : literals) program += " x = " + literal + ";";
  program += " }";
  const std::unique_ptr<Symbol> root = ParseSource(program, true);
  ASSERT_FALSE(HasSyntaxError()) << SyntaxErrorMessage();
  // The Stm List nests: its first child is the statement, its second the list of the statements
  // after it.
  const Symbol* list = root->GetChild(0)->GetChild(3)->GetChild(1);
  for (const std::string& literal : literals) {
    ASSERT_NE(list, nullptr);
    // Normal Stm, then Op Assign, whose third child is the right-hand Value holding the
    // DecLiteral.
    const Symbol* constant = list->GetChild(0)->GetChild(0)->GetChild(2)->GetChild(0);
    ASSERT_NE(constant, nullptr) << literal;
    // ASSERT stops at the first mismatch, so one failing number does not bring thousands more
    // failures after it.
    ASSERT_EQ(constant->GetText(), GeneralNumberText(std::strtod(literal.c_str(), nullptr), 15)) << literal;
    list = list->GetChild(1);
  }
}

// Symbols take the line of the parser node they come from; the name and the
// parentheses of a call, of a declared variable and of a function head take the
// line of the name.
TEST(Tokenizer, KeepsLines) {
  const std::unique_ptr<Symbol> root = ParseSource("main\n(\n)\n{\n  f\n  (\n  1\n  );\n  double\n  v;\n}\n", true);
  ASSERT_FALSE(HasSyntaxError());
  const Symbol* funcDecl = root->GetChild(0);
  // The function's own line is 11, the line of its closing brace.
  EXPECT_EQ(funcDecl->Line, 11u);
  EXPECT_EQ(funcDecl->GetChild(0)->GetChild(0)->Line, 1u);  // Id main
  EXPECT_EQ(funcDecl->GetChild(1)->Line, 1u);               // (
  EXPECT_EQ(funcDecl->GetChild(2)->Line, 1u);               // )
  const Symbol* list = funcDecl->GetChild(3)->GetChild(1);
  const Symbol* call = list->GetChild(0)->GetChild(0);
  EXPECT_EQ(call->Line, 8u);
  EXPECT_EQ(call->GetChild(0)->Line, 5u);
  EXPECT_EQ(call->GetChild(1)->Line, 5u);
  EXPECT_EQ(call->GetChild(2)->GetChild(0)->Line, 7u);
  EXPECT_EQ(call->GetChild(3)->Line, 5u);
  const Symbol* var = list->GetChild(1)->GetChild(0)->GetChild(1);
  EXPECT_EQ(var->Kind, symVar);
  EXPECT_EQ(var->GetChild(0)->Line, 10u);
  EXPECT_EQ(var->Column(), 0u);
  // The type of a declaration stands on the declaration's line (its last token),
  // not on the line of the type word.
  const Symbol* type = list->GetChild(1)->GetChild(0)->GetChild(0);
  EXPECT_EQ(type->Kind, symType);
  EXPECT_EQ(type->Line, 10u);
  EXPECT_EQ(type->GetChild(0)->Line, 10u);

  // A variable read in an expression takes the line of its variable node, made
  // once the token after the name has been read.
  const std::unique_ptr<Symbol> assignment = ParseSource("main() {\n  x\n  =\n  1;\n}\n", true);
  ASSERT_FALSE(HasSyntaxError());
  // Normal Stm, Op Assign, and the Value on its left.
  const Symbol* value = assignment->GetChild(0)->GetChild(3)->GetChild(1)->GetChild(0)->GetChild(0)->GetChild(0);
  ASSERT_EQ(SymbolDump(value), "Value(77) [ Id(42) x ]");
  EXPECT_EQ(value->Line, 3u);
  EXPECT_EQ(value->GetChild(0)->Line, 3u);
}

TEST(Tokenizer, ConvertsTheDefinitionsBeforeASyntaxError) {
  bool error = false;
  // The error in c ends the parse and is reported through error; a and b are still converted, and
  // c is left out.
  const std::unique_ptr<Symbol> root = ParseSource("a() { } b() { x; } c() { x = ; }", true, error);
  EXPECT_TRUE(error);
  EXPECT_EQ(SymbolDump(root.get()),
            "Decls(57) [ Func Decl(59) [ Func ID(60) [ Id(42) a ], ((12), )(13), Block(55) [ {(22), Stm List(74) [ ], "
            "}(24) ] ], Decls(57) [ Func Decl(59) [ Func ID(60) [ Id(42) b ], ((12), )(13), Block(55) [ {(22), "
            "Stm List(74) [ Normal Stm(61) [ Value(77) [ Id(42) x ], ;(19) ], Stm List(74) [ ] ], }(24) ] ], "
            "Decls(57) [ ] ] ]");
}

TEST(Tokenizer, WithoutConversionTheRootStaysEmpty) {
  // Asked for no conversion, ParseSource still returns a root, an empty Decls.
  const std::unique_ptr<Symbol> root = ParseSource("main() { }", false);
  EXPECT_EQ(SymbolDump(root.get()), "Decls(57) [ ]");
}

// Nodes of a kind the grammar never builds, and missing nodes, convert to nothing.
TEST(Tokenizer, DropsUnknownKindsAndMissingNodes) {
  // unknown is given a kind the conversion drops, and paren wraps it.
  MacroAstNode unknown;
  unknown.kind = astStatementList;
  MacroAstNode paren;
  paren.kind = astParenthesis;
  paren.first = &unknown;
  auto root = MakeSymbol(symDecls, "", 0, 0);
  // Constructing a Tokenizer converts the given node into root; neither an unknown kind nor a null
  // node adds anything.
  Tokenizer fromUnknown(&unknown, root.get());
  Tokenizer fromNothing(nullptr, root.get());
  EXPECT_EQ(SymbolDump(root.get()), "Decls(57) [ ]");
  Tokenizer fromParenthesis(&paren, root.get());
  // The parenthesis keeps its two brackets inside a Value but loses the dropped node between them.
  EXPECT_EQ(SymbolDump(root.get()), "Decls(57) [ Value(77) [ ((12), )(13) ] ]");
}

}  // namespace

namespace {

// A conversion of the parser's tree leaves it as it was; only ParseSource's own
// conversion releases it as it goes, and converts it the same.
TEST(Tokenizer, LeavesTheParsersTreeAsItWas) {
  const std::string text =
      "double g; f() { x = 1; { y = 2; z(3); } while (x) { a[1] = b; c++; } if (x) ; else { d = \"e\"; } }\n"
      "h(double p) { return p * 2; }";
  ScanLine = 1;
  ScanColumn = 0;
  // The parser appends definitions to the shared chain, so it is cleared first; after the parse
  // the chain is taken and the shared head cleared, so this test alone holds and frees it.
  SetAstDefinitions(nullptr);
  {
    MacroScanner scanner(text);
    // 0 means the parse succeeded; the scanner is destroyed before the chain is read.
    ASSERT_EQ(MacroParser(scanner), 0);
  }
  MacroAstNode* chain = AstDefinitions();
  SetAstDefinitions(nullptr);
  std::string before;
  // Definitions are linked through fourth; each is dumped with AstDump before and after the
  // conversion.
  for (const MacroAstNode* node = chain; node != nullptr; node = node->fourth) {
    before += macrotest::AstDump(node, false) + "; ";
  }
  auto root = MakeSymbolTree(symDecls, "", 0, 0);
  { Tokenizer conversion(chain, root.get()); }
  std::string after;
  for (const MacroAstNode* node = chain; node != nullptr; node = node->fourth) {
    after += macrotest::AstDump(node, false) + "; ";
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(SymbolDump(root.get()), SymbolDump(ParseSource(text, true).get()));
  // The conversion left the chain alone, so it is still this test's to free.
  FreeAst(chain);
}

}  // namespace

namespace {

// A tree as SymbolDump shows it, with each symbol's line.
std::string LinedDump(const Symbol* node) {
  // Each symbol shows its kind name and line, as "Id@5 f"; terminals add their text, constructs
  // their children in brackets.
  std::string out = std::string(node->KindName()) + "@" + std::to_string(node->Line);
  if (node->Terminal) return out + " " + node->GetText();
  out += " [";
  for (int i = 0; i < node->ChildCount(); ++i) out += " " + LinedDump(node->GetChild(static_cast<std::uint32_t>(i)));
  return out + " ]";
}

// The tree of the whole chain of definitions, parsed first and converted after.
std::string ConvertedAfterParsing(const std::string& text) {
  // The position counters and the syntax-error flag are reset so each text is parsed from a clean
  // start.
  ScanLine = 1;
  ScanColumn = 0;
  SetSyntaxError(false);
  SetAstDefinitions(nullptr);
  {
    MacroScanner scanner(text);
    // The parser's result is not checked: texts with syntax errors are converted as far as the
    // chain goes.
    MacroParser(scanner);
  }
  MacroAstNode* chain = AstDefinitions();
  SetAstDefinitions(nullptr);
  auto root = MakeSymbolTree(symDecls, "", 0, 0);
  { Tokenizer conversion(chain, root.get()); }
  // The chain is converted and then freed here, so only the Symbol tree remains.
  FreeAst(chain);
  return LinedDump(root.get());
}

// ParseSource converts each statement of a function as soon as it is read, and
// the lines that are known only at the function's end (the closing brace's,
// the function's own) are settled then: the tree, lines included, is the one a
// conversion of the whole parsed text makes. Also after a syntax error, which
// leaves out the function it cuts short.
TEST(Tokenizer, ConvertsWhileParsingAsAfterParsing) {
  // The third text has an error inside b and the fourth stops in the middle of b's head, so both
  // cover the path where the function cut short is left out.
  std::vector<std::string> texts = {
      "main\n(\n)\n{\n  f\n  (\n  1\n  );\n  double\n  v;\n}\n",
      "double a = 1;\nf(double x)\n{\n  { y = x;\n  }\n  if (x)\n    z = 2;\n  else\n  {\n  }\n"
      "  while (x) x--;\n  for (;;) { ; }\n  do { } while (0)\n  ;\n  return x\n  ;\n}\nstring s;\n"
      "point g() {\n}\nmain() { f(1); }\n",
      "a() {\n x = 1;\n y = 2;\n}\nb() {\n x = 1;\n y = ;\n}\n",
      "a() { } b(",
  };
  // Every .mac file under the test data's macro/run folder joins the list.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VESTREL_TEST_DATA_DIR) + "/macro/run")) {
    if (entry.path().extension() == ".mac") texts.push_back(testsupport::ReadFileBytes(entry.path()));
  }
  for (const std::string& text : texts) {
    // The expected tree comes from parsing first and converting the whole chain afterwards;
    // ParseSource's result must match it, lines included.
    const std::string expected = ConvertedAfterParsing(text);
    const std::unique_ptr<Symbol> root = ParseSource(text, true);
    EXPECT_EQ(LinedDump(root.get()), expected) << text;
  }
}

}  // namespace
