#include "macro/parse_source.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <string_view>
#include <vector>

#include "foundation/text_helpers.h"
#include "macro/macro_ast.h"
#include "macro/macro_parser.h"
#include "macro/macro_scanner.h"
#include "macro/tokenizer.h"
#include "platform/ansi_string.h"

namespace {

// Whether a name node names `main`, in any case, as the function table finds it.
bool NamesMain(const MacroAstNode* name) {
  if (name != nullptr && name->kind == astReturnType) name = name->second;
  if (name == nullptr) return false;
  const std::string_view text = AstTextView(name);
  return text.size() == 4 && LowerCaseText(AnsiString(text)) == "main";
}

// Runs `work`, keeping what it throws in `failure` for the parser's caller: the
// parser's callbacks must not be left by an exception.
template <typename Work>
bool CaptureFailure(std::exception_ptr& failure, Work work) {
  try {
    work();
    return true;
  } catch (...) {
    failure = std::current_exception();
    return false;
  }
}

// Converts one function as the parser reads it, into a given "Decls": its head,
// then each statement of the body's outermost list as soon as it is read, then
// the end of the body, releasing the parser's nodes of each part once it is
// converted. The parser's tree so never holds more than one statement of a
// function, and its nodes are carved again and again from the same few pages.
//
// Some symbols of a function stand on lines that are known only at its end:
// those made from the function's own node (the parser's position when the
// function is complete) and those made from the body's list (the line of its
// closing brace). They are made with a placeholder line and given the real
// one when the function ends; they hang together from the "Func Decl" and the
// "Decls" after it, each below another that has a placeholder.
class FunctionConversion {
 public:
  // Converts the head under `decls`: a "Func Decl" and, after it, the "Decls"
  // that takes the rest of the program (Rest).
  void Begin(Symbol* decls, const MacroAstNode* head, const MacroAstNode* parameters) {
    // The function's own node, as the parser would make it, but without a body.
    MacroAstNode* function = NewAstNode(astFunction);
    if (function == nullptr) throw std::bad_alloc();
    function->line = kFunctionLine;
    function->first = const_cast<MacroAstNode*>(head);
    function->second = const_cast<MacroAstNode*>(parameters);
    struct Release {
      MacroAstNode* node;
      ~Release() {
        node->first = nullptr;
        node->second = nullptr;
        FreeAst(node);
      }
    } release{function};
    Tokenizer conversion(TokenMode::FunctionHead, function, decls);
    rest_ = LastChild(decls);
    funcDecl_ = decls->GetChild(static_cast<std::uint32_t>(decls->ChildCount() - 2));
    settled_.clear();
    block_ = SymbolMaker::WithLeaves(funcDecl_, {symBlock, "", Placeholder(kBodyLine), 0},
                                     {{symLeftBrace, "{", Placeholder(kBodyLine), 0}});
    list_ = block_;
  }

  // Converts the next statement of the body and releases it; false when there
  // is no memory for the list item that holds it.
  bool Statement(MacroAstNode* statement) {
    MacroAstNode* item = MakeAstNode(astStatement, statement, nullptr);
    if (item == nullptr) return false;
    struct Release {
      MacroAstNode* node;
      ~Release() { FreeAst(node); }
    } release{item};
    item->line = kBodyLine;
    Symbol* list = SymbolMaker::Construct(list_, symStmList, Placeholder(kBodyLine), 0);
    Tokenizer conversion(TokenMode::ListedStatement, item, list);
    list_ = list;
    Collect(list);
    return true;
  }

  void BodyEnd() {
    Collect(SymbolMaker::Construct(list_, symStmList, Placeholder(kBodyLine), 0));
    Collect(SymbolMaker::Keyword(block_, symRightBrace, Placeholder(kBodyLine), 0));
  }

  // Gives the waiting symbols their lines: the closing brace's and the
  // function's end.
  void End(unsigned bodyLine, unsigned functionLine) {
    bodyLine_ = bodyLine;
    functionLine_ = functionLine;
    for (Symbol* node : settled_) node->Line = RealLine(node->Line);
    settled_.clear();
    SettleLines(funcDecl_);
    SettleLines(rest_);
  }

  Symbol* FuncDecl() const { return funcDecl_; }
  Symbol* Rest() const { return rest_; }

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
};

// Whether a statement of `main` may run before the statements after it are
// read, and whether a part of the program calls `main`, from its parser nodes.
class MainCheck {
 public:
  // Walks the nodes of a statement or a declaration: a call of `main` is noted
  // (it would run the function again, whole); with `ofMain`, so is a
  // declaration or a return, whose effect reaches the statements after it.
  void Walk(const MacroAstNode* node, bool ofMain) {
    pending_.clear();
    pending_.push_back(node);
    while (!pending_.empty()) {
      const MacroAstNode* next = pending_.back();
      pending_.pop_back();
      if (next == nullptr) continue;
      if (next->kind == astFunctionCall && next->first != nullptr && next->first->kind == astIdentifier &&
          NamesMain(next->first))
        mainCalled_ = true;
      if (ofMain && (next->kind == astReturn || (next->kind == astVar && next->first != nullptr &&
                                                 next->first->kind >= astVarDouble &&
                                                 next->first->kind <= astVarPattern)))
        mainBound_ = true;
      pending_.push_back(next->first);
      pending_.push_back(next->second);
      pending_.push_back(AstThird(next));
      pending_.push_back(next->fourth);
    }
  }

  bool MainCalled() const { return mainCalled_; }
  // A statement of the current `main` declares or returns.
  bool MainBound() const { return mainBound_; }
  void NewMain() { mainBound_ = false; }

 private:
  std::vector<const MacroAstNode*> pending_;
  bool mainCalled_ = false;
  bool mainBound_ = false;
};

// Converts each definition while the parser reads it: a global declaration when
// it is complete, a function statement by statement (FunctionConversion). The
// Symbol tree comes out as a conversion of the whole chain would make it: each
// definition goes under the "Decls" that the one before it left for the rest of
// the program.
//
// With `leaveOutMain`, the statements of each function `main` are only checked
// (MainCheck), not converted: its body is left empty. MainRunsAsRead then tells
// whether the last definition was such a `main`, that its statements may run as
// they are read again.
class StreamingConversion final : public AstDefinitionReceiver {
 public:
  StreamingConversion(Symbol* root, bool convert, bool leaveOutMain = false)
      : decls_(root), convert_(convert), leaveOutMain_(leaveOutMain && convert),
        previous_(DefinitionReceiver()) {
    SetAstDefinitionReceiver(this);
  }
  ~StreamingConversion() override { SetAstDefinitionReceiver(previous_); }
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

  // Whether a `main` had statements left out, and whether the last definition
  // is a `main` whose statements may run as they are read: none declares or
  // returns, and nothing in the program calls `main`.
  bool LeftOutAny() const { return leftOutAny_; }
  bool MainRunsAsRead() const { return lastLeftOut_ && !check_.MainCalled(); }
  // The definitions read, and the lines of the last function's end.
  int Definitions() const { return definitions_; }
  unsigned BodyLine() const { return bodyLine_; }
  unsigned FunctionLine() const { return functionLine_; }

  bool Declaration(MacroAstNode* definition) override {
    ++definitions_;
    lastLeftOut_ = false;
    if (leaveOutMain_) check_.Walk(definition, false);
    const bool converted = !convert_ || Convert([&] {
      Tokenizer conversion(definition, decls_, true);
      decls_ = decls_->GetChild(static_cast<std::uint32_t>(decls_->ChildCount() - 1));
    });
    FreeAst(definition);
    return converted;
  }

  bool FunctionBegin(const MacroAstNode* head, const MacroAstNode* parameters) override {
    open_ = true;
    ++definitions_;
    lastLeftOut_ = false;
    leaving_ = leaveOutMain_ && NamesMain(head);
    if (leaving_) check_.NewMain();
    if (!convert_) return true;
    return Convert([&] { function_.Begin(decls_, head, parameters); });
  }

  bool FunctionStatement(MacroAstNode* statement) override {
    if (leaveOutMain_) check_.Walk(statement, leaving_);
    if (!convert_ || leaving_) {
      leftOutAny_ = leftOutAny_ || leaving_;
      FreeAst(statement);
      return true;
    }
    bool made = true;
    const bool converted = Convert([&] { made = function_.Statement(statement); });
    return made ? converted : OutOfMemory();
  }

  bool FunctionBodyEnd() override {
    bodyLine_ = static_cast<unsigned>(ScanLine);
    if (!convert_) return true;
    return Convert([&] { function_.BodyEnd(); });
  }

  bool FunctionEnd() override {
    open_ = false;
    lastLeftOut_ = leaving_ && !check_.MainBound();
    leaving_ = false;
    functionLine_ = static_cast<unsigned>(ScanLine);
    if (!convert_) return true;
    return Convert([&] {
      function_.End(bodyLine_, functionLine_);
      decls_ = function_.Rest();
    });
  }

 private:
  static bool OutOfMemory() {
    ReportSyntaxError("memory exhausted");
    return false;
  }

  template <typename Work>
  bool Convert(Work work) {
    return CaptureFailure(failure_, work);
  }

  Symbol* decls_;  // where the next definition goes
  bool convert_;
  bool leaveOutMain_;
  AstDefinitionReceiver* previous_;
  bool open_ = false;  // a function has begun and not ended
  FunctionConversion function_;
  unsigned bodyLine_ = 0;
  unsigned functionLine_ = 0;
  int definitions_ = 0;
  bool leaving_ = false;      // the function being read is a `main` left out
  bool leftOutAny_ = false;   // some `main` had statements left out
  bool lastLeftOut_ = false;  // the last definition read is a `main` left out that may run as read
  MainCheck check_;
  std::exception_ptr failure_;
};

// Reads a program again whose last definition, a `main`, was left out, and
// hands that function's statements to the run a few at a time (ReadMain).
class MainReader final : public AstDefinitionReceiver {
 public:
  MainReader(const LeftOutMain& main, std::size_t statements, const std::function<bool(Symbol*)>& run)
      : main_(main), statements_(statements), run_(run), previous_(DefinitionReceiver()) {
    SetAstDefinitionReceiver(this);
  }
  ~MainReader() override { SetAstDefinitionReceiver(previous_); }
  MainReader(const MainReader&) = delete;
  MainReader& operator=(const MainReader&) = delete;

  // After the parse: throws what a conversion or the run threw.
  void Finish() {
    if (failure_) std::rethrow_exception(failure_);
  }

  bool Declaration(MacroAstNode* definition) override {
    ++definitions_;
    FreeAst(definition);
    return true;
  }

  bool FunctionBegin(const MacroAstNode* head, const MacroAstNode* parameters) override {
    reading_ = ++definitions_ == main_.definitions;
    head_ = head;
    parameters_ = parameters;
    return true;
  }

  bool FunctionStatement(MacroAstNode* statement) override {
    if (!reading_) {
      FreeAst(statement);
      return true;
    }
    // A part that is full runs before the next statement is converted.
    if (count_ == statements_ && !RunPart()) {
      FreeAst(statement);
      return false;
    }
    if (++count_ == 1 && !Guard([&] { Begin(); })) {
      FreeAst(statement);
      return false;
    }
    return Guard([&] {
      if (!function_.Statement(statement)) throw std::bad_alloc();
    });
  }

  bool FunctionBodyEnd() override {
    if (!reading_) return true;
    // The last part, which is the whole (empty) body of a `main` without statements.
    if (count_ == 0 && !Guard([&] { Begin(); })) return false;
    return RunPart();
  }

  bool FunctionEnd() override { return true; }

 private:
  template <typename Work>
  bool Guard(Work work) {
    return CaptureFailure(failure_, work);
  }

  void Begin() {
    if (!root_)
      root_ = MakeSymbolTree(symDecls, "", 0, 0);
    else
      root_->ClearTree();
    function_.Begin(root_.get(), head_, parameters_);
  }

  // Ends the part's body and runs it; false when the run should end.
  bool RunPart() {
    count_ = 0;
    return Guard([&] {
             function_.BodyEnd();
             function_.End(main_.bodyLine, main_.functionLine);
           }) &&
           Guard([&] { stop_ = !run_(function_.FuncDecl()); }) && !stop_;
  }

  const LeftOutMain& main_;
  std::size_t statements_;
  const std::function<bool(Symbol*)>& run_;
  AstDefinitionReceiver* previous_;
  int definitions_ = 0;
  bool reading_ = false;
  bool stop_ = false;
  const MacroAstNode* head_ = nullptr;
  const MacroAstNode* parameters_ = nullptr;
  // The part being read: its tree, made again in the same memory for each part.
  std::unique_ptr<Symbol> root_;
  FunctionConversion function_;
  std::size_t count_ = 0;  // its statements so far
  std::exception_ptr failure_;
};

}  // namespace

namespace {

void StartScan() {
  ScanLine = 1;
  ScanColumn = 0;
  SetSyntaxError(false);
  SetSyntaxErrorMessage("");
}

void Parse(const AnsiString& text) {
  // The text outlives the scanner here: it reads it in place.
  MacroScanner scanner(MacroScanner::Borrowed{text});
  MacroParser(scanner);  // the error state, not the result, tells the caller
}

}  // namespace

std::unique_ptr<Symbol> ParseSource(const AnsiString& text, bool convert, bool& syntaxError) {
  StartScan();
  std::unique_ptr<Symbol> root = MakeSymbolTree(symDecls, "", 0, 0);
  {
    StreamingConversion conversion(root.get(), convert);
    Parse(text);
    conversion.Finish();
  }
  syntaxError = HasSyntaxError();
  return root;
}

std::unique_ptr<Symbol> ParseSource(const AnsiString& text, bool convert) {
  bool syntaxError = false;
  return ParseSource(text, convert, syntaxError);
}

std::unique_ptr<Symbol> ParseSourceLeavingOutMain(const AnsiString& text, bool& syntaxError, LeftOutMain& main) {
  StartScan();
  main = LeftOutMain{};
  std::unique_ptr<Symbol> root = MakeSymbolTree(symDecls, "", 0, 0);
  bool again = false;
  {
    StreamingConversion conversion(root.get(), true, true);
    Parse(text);
    conversion.Finish();
    if (!HasSyntaxError() && conversion.MainRunsAsRead()) {
      main.leftOut = true;
      main.definitions = conversion.Definitions();
      main.bodyLine = conversion.BodyLine();
      main.functionLine = conversion.FunctionLine();
    } else {
      again = conversion.LeftOutAny();
    }
  }
  // Statements were left out that must be in the tree after all: the text is
  // read again, whole.
  if (again) return ParseSource(text, true, syntaxError);
  syntaxError = HasSyntaxError();
  return root;
}

void ReadMain(const AnsiString& text, const LeftOutMain& main, std::size_t statements,
              const std::function<bool(Symbol*)>& run) {
  // The first parse's outcome and position stay for whoever asks after the run.
  const int line = ScanLine;
  const int column = ScanColumn;
  const bool error = HasSyntaxError();
  const AnsiString message = SyntaxErrorMessage();
  struct Restore {
    int line;
    int column;
    bool error;
    const AnsiString& message;
    ~Restore() {
      ScanLine = line;
      ScanColumn = column;
      SetSyntaxError(error);
      SetSyntaxErrorMessage(message);
    }
  } restore{line, column, error, message};
  StartScan();
  MainReader reader(main, statements == 0 ? 1 : statements, run);
  Parse(text);
  reader.Finish();
}
