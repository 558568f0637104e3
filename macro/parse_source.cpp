#include "macro/parse_source.h"

#include "macro/macro_ast.h"
#include "macro/macro_parser.h"
#include "macro/macro_scanner.h"
#include "macro/tokenizer.h"

namespace {

// Releases the parser's tree and starts a new chain, also when the conversion
// throws.
struct ParserTreeRelease {
  ParserTreeRelease() = default;
  ParserTreeRelease(const ParserTreeRelease&) = delete;
  ParserTreeRelease& operator=(const ParserTreeRelease&) = delete;
  ~ParserTreeRelease() {
    FreeAst(AstDefinitions());
    SetAstDefinitions(nullptr);
  }
};

}  // namespace

std::unique_ptr<Symbol> ParseSource(const AnsiString& text, bool convert, bool& syntaxError) {
  ScanLine = 1;
  ScanColumn = 0;
  SetSyntaxError(false);
  SetSyntaxErrorMessage("");

  ParserTreeRelease release;
  {
    // The text outlives the scanner here: it reads it in place.
    MacroScanner scanner(MacroScanner::Borrowed{text});
    MacroParser(scanner);  // the error state, not the result, tells the caller
  }
  std::unique_ptr<Symbol> root = MakeSymbolTree(symDecls, "", 0, 0);
  if (convert) {
    // Nobody reads the parser's tree after the conversion: it goes as it is
    // converted.
    Tokenizer conversion(AstDefinitions(), root.get(), true);
  }
  syntaxError = HasSyntaxError();
  return root;
}

std::unique_ptr<Symbol> ParseSource(const AnsiString& text, bool convert) {
  bool syntaxError = false;
  return ParseSource(text, convert, syntaxError);
}
