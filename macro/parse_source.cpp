#include "macro/parse_source.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "macro/macro_ast.h"
#include "macro/macro_parser.h"
#include "macro/macro_scanner.h"
#include "macro/tokenizer.h"

namespace {

// Converts each definition while the parser reads it: a global declaration when
// it is complete, a function statement by statement (each statement of the
// body's outermost list as soon as it is read), and releases the parser's
// nodes of each part once it is converted. The parser's tree so never holds
// more than one statement of a function, and its nodes are carved again and
// again from the same few pages. The Symbol tree comes out as a conversion of
// the whole chain would make it: each definition goes under the "Decls" that
// the one before it left for the rest of the program.
//
// Some symbols of a function stand on lines that are known only at its end:
// those made from the function's own node (the parser's position when the
// function is complete) and those made from the body's list (the line of its
// closing brace). They are made with a placeholder line and given the real
// one when the function ends; they hang together from the "Func Decl" and the
// "Decls" after it, each below another that has a placeholder.
class StreamingConversion final : public AstDefinitionReceiver {
 public:
  StreamingConversion(Symbol* root, bool convert) : decls_(root), convert_(convert) {
    SetAstDefinitionReceiver(this);
  }
  ~StreamingConversion() override { SetAstDefinitionReceiver(nullptr); }
  StreamingConversion(const StreamingConversion&) = delete;
  StreamingConversion& operator=(const StreamingConversion&) = delete;

  // After the parse: drops a function that a syntax error cut short, so that the
  // tree holds the definitions completed before the error, and throws what a
  // conversion threw (the parse ended there).
  void Finish() {
    if (open_ && convert_) {
      std::vector<Symbol*> dropped;  // their memory goes with the tree
      decls_->TakeChildren(dropped);
    }
    open_ = false;
    if (failure_) std::rethrow_exception(failure_);
  }

  bool Declaration(MacroAstNode* definition) override {
    const bool converted = !convert_ || Convert([&] {
      Tokenizer conversion(definition, decls_, true);
      decls_ = LastChild(decls_);
    });
    FreeAst(definition);
    return converted;
  }

  bool FunctionBegin(const MacroAstNode* head, const MacroAstNode* parameters) override {
    open_ = true;
    if (!convert_) return true;
    // The function's own node, as the parser would make it, but without a body.
    MacroAstNode* function = NewAstNode(astFunction);
    if (function == nullptr) return OutOfMemory();
    function->line = kFunctionLine;
    function->first = const_cast<MacroAstNode*>(head);
    function->second = const_cast<MacroAstNode*>(parameters);
    const bool converted = Convert([&] {
      Tokenizer conversion(TokenMode::FunctionHead, function, decls_);
      rest_ = LastChild(decls_);
      funcDecl_ = decls_->GetChild(static_cast<std::uint32_t>(decls_->ChildCount() - 2));
      settled_.clear();
      block_ = SymbolMaker::WithLeaves(funcDecl_, {symBlock, "", Placeholder(kBodyLine), 0},
                                       {{symLeftBrace, "{", Placeholder(kBodyLine), 0}});
      list_ = block_;
    });
    function->first = nullptr;
    function->second = nullptr;
    FreeAst(function);
    return converted;
  }

  bool FunctionStatement(MacroAstNode* statement) override {
    if (!convert_) {
      FreeAst(statement);
      return true;
    }
    MacroAstNode* item = MakeAstNode(astStatement, statement, nullptr);
    if (item == nullptr) return OutOfMemory();
    item->line = kBodyLine;
    const bool converted = Convert([&] {
      Symbol* list = SymbolMaker::Construct(list_, symStmList, Placeholder(kBodyLine), 0);
      Tokenizer conversion(TokenMode::ListedStatement, item, list);
      list_ = list;
      Collect(list);
    });
    FreeAst(item);
    return converted;
  }

  bool FunctionBodyEnd() override {
    bodyLine_ = static_cast<unsigned>(ScanLine);
    if (!convert_) return true;
    return Convert([&] {
      Collect(SymbolMaker::Construct(list_, symStmList, Placeholder(kBodyLine), 0));
      Collect(SymbolMaker::Keyword(block_, symRightBrace, Placeholder(kBodyLine), 0));
    });
  }

  bool FunctionEnd() override {
    open_ = false;
    if (!convert_) return true;
    functionLine_ = static_cast<unsigned>(ScanLine);
    return Convert([&] {
      for (Symbol* node : settled_) node->Line = RealLine(node->Line);
      settled_.clear();
      SettleLines(funcDecl_);
      SettleLines(rest_);
      decls_ = rest_;
    });
  }

 private:
  // The placeholder lines of parser nodes: the function's own, and the body's
  // closing brace's. No text reaches so many lines.
  static constexpr int kFunctionLine = -1;
  static constexpr int kBodyLine = -2;
  static unsigned Placeholder(int line) { return static_cast<unsigned>(line); }
  static bool IsPlaceholder(unsigned line) {
    return line == Placeholder(kFunctionLine) || line == Placeholder(kBodyLine);
  }

  static Symbol* LastChild(Symbol* node) {
    return node->GetChild(static_cast<std::uint32_t>(node->ChildCount() - 1));
  }

  static bool OutOfMemory() {
    ReportSyntaxError("memory exhausted");
    return false;
  }

  template <typename Work>
  bool Convert(Work work) {
    try {
      work();
      return true;
    } catch (...) {
      failure_ = std::current_exception();
      return false;
    }
  }

  unsigned RealLine(unsigned placeholder) const {
    return placeholder == Placeholder(kFunctionLine) ? functionLine_ : bodyLine_;
  }

  // Gives `start` and every symbol below it reached through placeholders their
  // real lines. The later child is pushed first, so that a list's rest waits
  // while its statement is done and the stack stays short.
  void SettleLines(Symbol* start) {
    std::vector<Symbol*> pending{start};
    while (!pending.empty()) {
      Symbol* node = pending.back();
      pending.pop_back();
      node->Line = RealLine(node->Line);
      for (int i = node->ChildCount(); i-- > 0;) {
        Symbol* child = node->GetChild(static_cast<std::uint32_t>(i));
        if (IsPlaceholder(child->Line)) pending.push_back(child);
      }
    }
  }

  // Keeps `start` and every symbol below it reached through placeholders, as
  // SettleLines would reach them, to be given their lines when the function
  // ends: found while the part just made is fresh in the cache, not by walking
  // the whole body again at its end. Nothing is added below a part afterwards
  // but the next part, which is kept in its turn.
  void Collect(Symbol* start) {
    const std::size_t first = settled_.size();
    settled_.push_back(start);
    for (std::size_t next = first; next < settled_.size(); ++next) {
      const Symbol* node = settled_[next];
      for (int i = 0, count = node->ChildCount(); i < count; ++i) {
        Symbol* child = node->GetChild(static_cast<std::uint32_t>(i));
        if (IsPlaceholder(child->Line)) settled_.push_back(child);
      }
    }
  }

  Symbol* decls_;  // where the next definition goes
  bool convert_;
  bool open_ = false;  // a function has begun and not ended
  // The function being read: its "Func Decl", the "Decls" after it, its body's
  // "Block" and the symbol that takes the next "Stm List".
  Symbol* funcDecl_ = nullptr;
  Symbol* rest_ = nullptr;
  Symbol* block_ = nullptr;
  Symbol* list_ = nullptr;
  unsigned bodyLine_ = 0;
  unsigned functionLine_ = 0;
  // The symbols of the function's body that wait for their real lines.
  std::vector<Symbol*> settled_;
  std::exception_ptr failure_;
};

}  // namespace

std::unique_ptr<Symbol> ParseSource(const AnsiString& text, bool convert, bool& syntaxError) {
  ScanLine = 1;
  ScanColumn = 0;
  SetSyntaxError(false);
  SetSyntaxErrorMessage("");

  std::unique_ptr<Symbol> root = MakeSymbolTree(symDecls, "", 0, 0);
  {
    StreamingConversion conversion(root.get(), convert);
    {
      // The text outlives the scanner here: it reads it in place.
      MacroScanner scanner(MacroScanner::Borrowed{text});
      MacroParser(scanner);  // the error state, not the result, tells the caller
    }
    conversion.Finish();
  }
  syntaxError = HasSyntaxError();
  return root;
}

std::unique_ptr<Symbol> ParseSource(const AnsiString& text, bool convert) {
  bool syntaxError = false;
  return ParseSource(text, convert, syntaxError);
}
