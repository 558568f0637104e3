#pragma once
// The parser's own syntax tree. It lives only inside one parse: the conversion
// turns each definition, or each statement of a function, into the Symbol tree
// as soon as the parser has read it, and its nodes are released right after.
//
// The chain of top-level definitions, like the scan position, belongs to the
// thread that parses, so parses on two threads never share it.

#include <cstdint>
#include <string_view>

// Kinds of parser nodes. Kinds 3, 13, 15, 35, 55, 56 and 58 are never made.
enum AstKind : int {
  astConstant = 0,
  astString = 1,
  astFunctionCall = 2,
  astId = 3,
  astArray = 4,
  astNot = 5,
  astUnaryMinus = 6,
  astUnaryPlus = 7,
  astMultiply = 8,
  astDivide = 9,
  astModulo = 10,
  astAdd = 11,
  astSubtract = 12,
  astIncrement = 13,
  astPostIncrement = 14,
  astPreDecrement = 15,
  astPostDecrement = 16,
  astLess = 17,
  astGreater = 18,
  astLessEqual = 19,
  astGreaterEqual = 20,
  astEqual = 21,
  astNotEqual = 22,
  astAnd = 23,
  astOr = 24,
  astAssign = 25,
  astAddAssign = 26,
  astSubtractAssign = 27,
  astMultiplyAssign = 28,
  astDivideAssign = 29,
  astModuloAssign = 30,
  astIdentifier = 31,
  astFunction = 32,
  astParamType = 33,
  astParam = 34,
  astDouble = 35,
  astVarDouble = 36,
  astVarObject = 37,
  astVarSelection = 38,
  astVarPoint = 39,
  astVarString = 40,
  astVarColor = 41,
  astVarLine = 42,
  astVarPattern = 43,
  astNull = 44,
  astReturn = 45,
  astStatement = 46,
  astVar = 47,
  astVarList = 48,
  astReturnType = 49,
  astOpList = 50,
  astDo = 51,
  astIf = 52,
  astWhile = 53,
  astFor = 54,
  astStatementList = 55,
  astGlobalFunction = 56,
  astGlobalVariable = 57,
  astLocalVariable = 58,
  astExpressionStatement = 59,
  astParenthesis = 60,
};

// A file of many statements makes millions of these, so they are kept small: a
// name's or literal's text and a constant's number are stored right after the
// node, in the same block (read them with AstText and AstNumber), and so is the
// third child, which only the nodes made by MakeAstNode4 have (read it with
// AstThird).
struct MacroAstNode {
  MacroAstNode* first = nullptr;
  MacroAstNode* second = nullptr;
  MacroAstNode* fourth = nullptr;  // for definitions: the next definition of the chain
  int line = 0;
  std::int16_t column = 0;
  std::int8_t kind = 0;
  std::uint8_t stored = 0;  // what follows the node: 0 nothing, 1 a text, 2 a number, 3 a third child
};

// The third child; null for a node without one.
MacroAstNode* AstThird(const MacroAstNode* node);

// The text of a node made by MakeTextNode; null for any other node.
const char* AstText(const MacroAstNode* node);
// The same as a view (NUL-terminated); empty for any other node.
std::string_view AstTextView(const MacroAstNode* node);
// The number of a node made by MakeConstantNode; 0 for any other node.
double AstNumber(const MacroAstNode* node);

// The name of a kind; "Unknown" for kinds without a name (59, 60 and any other).
const char* AstKindName(int kind);

// Node makers. Each takes ownership of the children it is given. A maker that
// cannot allocate releases those children and returns null, which the parser
// reports as "memory exhausted". Every node records ScanLine as its line.
MacroAstNode* NewAstNode(int kind);
MacroAstNode* MakeAstNode(int kind, MacroAstNode* first, MacroAstNode* second);
MacroAstNode* MakeAstNode4(int kind, MacroAstNode* first, MacroAstNode* second, MacroAstNode* third,
                           MacroAstNode* fourth);
// Stores its own copy of `text`.
MacroAstNode* MakeTextNode(const char* text, int kind, MacroAstNode* first, MacroAstNode* second);
MacroAstNode* MakeTextNode(std::string_view text, int kind, MacroAstNode* first, MacroAstNode* second);
MacroAstNode* MakeConstantNode(double number, int kind, MacroAstNode* first, MacroAstNode* second);
// A "Function" node (head, parameters, body), appended to the chain.
MacroAstNode* MakeFunctionNode(MacroAstNode* head, MacroAstNode* parameters, MacroAstNode* body);
// A "Global Variable" node holding the declaration, appended to the chain.
MacroAstNode* MakeGlobalVariableNode(MacroAstNode* declaration);

// Appends a definition: the head of an empty chain, else the tail's fourth child.
void AppendDefinition(MacroAstNode* node);

// Takes the definitions that the parse on this thread reads, in file order, as
// soon as each part is read: a global declaration when it is complete, a
// function in parts (its head, then each statement of its body's outermost
// list, then its end), so that no more than one statement of a function is
// ever held as parser nodes. A false return ends the parse at once: nothing
// more is read, and the receiver has reported why or keeps it to tell.
class AstDefinitionReceiver {
 public:
  virtual ~AstDefinitionReceiver() = default;
  // A global declaration ("Global Variable" node); owned from here on.
  virtual bool Declaration(MacroAstNode* definition) = 0;
  // The head of a function (its name, with a "Return Type" node when typed)
  // and its parameters (null for none): read here, owned by the parser.
  virtual bool FunctionBegin(const MacroAstNode* head, const MacroAstNode* parameters) = 0;
  // The next statement of the body's outermost list; owned from here on.
  virtual bool FunctionStatement(MacroAstNode* statement) = 0;
  // The closing brace of the body has been read (ScanLine is its line).
  virtual bool FunctionBodyEnd() = 0;
  // The function is complete (ScanLine is where the parser stands).
  virtual bool FunctionEnd() = 0;
};

// Sets the receiver of this thread's parses; null (the default) has each
// definition built whole and appended to the chain instead.
void SetAstDefinitionReceiver(AstDefinitionReceiver* receiver);
// This thread's receiver; null when there is none.
AstDefinitionReceiver* DefinitionReceiver();
// Hands a complete global declaration to the receiver, or appends it to the
// chain when there is none. False when the receiver ended the parse.
bool AddDefinition(MacroAstNode* node);
// Head of the chain built by the parse on this thread; null when there is none.
MacroAstNode* AstDefinitions();
// Replaces the chain (null starts a new one).
void SetAstDefinitions(MacroAstNode* node);

// Releases a parser tree and, through the fourth links, the rest of a chain,
// every node and text exactly once, without recursion and without memory of
// its own.
void FreeAst(MacroAstNode* node);

// Sets the syntax-error flag and stores the message.
void ReportSyntaxError(const char* message);
