#pragma once
// Compact texts of tokens and trees, so that tests compare whole shapes at once.
#include <functional>
#include <string>

#include "foundation/number_text.h"
#include "macro/macro_ast.h"
#include "macro/macro_parser.h"
#include "macro/macro_scanner.h"
#include "macro/symbol.h"

namespace macrotest {

// The tokens of a text, blank-separated: a one-character token as itself,
// C(value), I(text) and S(text) for constants, identifiers and string literals,
// any other token as its code, and "E(message)" for a failed scan. With
// `positions`, each token is followed by @line:column as the scanner left them.
inline std::string ScanDump(const std::string& text, bool positions = false,
                            const std::string& separator = " ") {
  ScanLine = 1;
  ScanColumn = 0;
  MacroScanner scanner(text);
  std::string out;
  for (int code = scanner.Next(); code != 0; code = scanner.Next()) {
    if (!out.empty()) out += separator;
    if (code < 256)
      out += static_cast<char>(code);
    else if (code == 258)
      out += "C(" + GeneralNumberText(scanner.Number()) + ")";
    else if (code == 259)
      out += "I(" + std::string(scanner.Text()) + ")";
    else if (code == 260)
      out += "S(" + std::string(scanner.Text()) + ")";
    else if (code == MacroScanner::kScanError)
      out += "E(" + scanner.ErrorMessage() + ")";
    else
      out += std::to_string(code);
    if (positions) out += "@" + std::to_string(ScanLine) + ":" + std::to_string(ScanColumn);
  }
  return out;
}

// A parser node as Name{children}: Identifier and String nodes show their text,
// Constant nodes their number, a missing child is "_", trailing missing children
// are left out, kinds without a name show as #kind. Without `withLink` the
// node's own fourth child (a definition's link to the next) is left out.
inline std::string AstDump(const MacroAstNode* node, bool withLink = true) {
  if (node == nullptr) return "_";
  std::string name = AstKindName(node->kind);
  if (name == "Unknown") name = "#" + std::to_string(node->kind);
  if (node->kind == astConstant) return GeneralNumberText(AstNumber(node));
  if (AstText(node) != nullptr) return name + ":" + AstText(node);
  const MacroAstNode* children[] = {node->first, node->second, AstThird(node), withLink ? node->fourth : nullptr};
  int count = 4;
  while (count > 0 && children[count - 1] == nullptr) --count;
  if (count == 0) return name;
  std::string out = name + "{";
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    out += AstDump(children[i]);
  }
  return out + "}";
}

// A Symbol as name(kind), then for a terminal whose text differs from its name
// " text", for a construct " [ children ]".
inline std::string SymbolDump(const Symbol* node) {
  if (node == nullptr) return "null";
  std::string out = std::string(node->KindName()) + "(" + std::to_string(node->Kind) + ")";
  if (node->Terminal) {
    if (node->GetText() != node->KindName()) out += " " + node->GetText();
    return out;
  }
  out += " [";
  for (int i = 0; i < node->ChildCount(); ++i) {
    out += i == 0 ? " " : ", ";
    out += SymbolDump(node->GetChild(static_cast<std::uint32_t>(i)));
  }
  return out + " ]";
}

// What the parser alone made of a text: its result, its definitions dumped
// one by one (each followed by `separator`), its message and where the scan
// stopped.
struct ParsedDefinitions {
  int result = -1;
  std::string chain;
  std::string message;
  int line = 0;
  int column = 0;
};

// Runs the parser alone on `text` from a fresh scan position and dumps each
// definition it left with `dump` (null: none).
inline ParsedDefinitions ParseDefinitions(const std::string& text,
                                          const std::function<std::string(const MacroAstNode*)>& dump,
                                          const std::string& separator) {
  ScanLine = 1;
  ScanColumn = 0;
  SetSyntaxError(false);
  SetSyntaxErrorMessage("");
  SetAstDefinitions(nullptr);
  ParsedDefinitions parsed;
  {
    MacroScanner scanner(text);
    parsed.result = MacroParser(scanner);
  }
  parsed.line = ScanLine;
  parsed.column = ScanColumn;
  for (const MacroAstNode* definition = dump ? AstDefinitions() : nullptr; definition != nullptr;
       definition = definition->fourth)
    parsed.chain += dump(definition) + separator;
  parsed.message = SyntaxErrorMessage();
  FreeAst(AstDefinitions());
  SetAstDefinitions(nullptr);
  return parsed;
}

// The text with every line feed made a carriage return and a line feed.
inline std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace macrotest
