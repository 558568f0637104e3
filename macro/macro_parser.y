/* Grammar of the macro language: an LALR(1) parser with one token of lookahead
   and no error recovery; the first syntax error ends the parse. Every action
   builds parser nodes; a global declaration is handed on (AddDefinition) as
   soon as its last token has been read, a function in parts as it is read. The
   parser keeps no global state. */

%require "3.8"
%define api.pure full
%define api.prefix {macroyy}
%define api.token.prefix {TOK_}
%define api.header.include {"macro/macro_parser.hpp"}
%define parse.error simple
%expect 0

%parse-param {MacroScanner& scanner}
%lex-param {MacroScanner& scanner}

%code requires {
class MacroScanner;
struct MacroAstNode;
}

%code top {
/* The parser stack starts with 200 entries and doubles up to five million. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 5000000
}

%code {
#include "macro/macro_ast.h"
#include "macro/macro_parser.h"
#include "macro/macro_scanner.h"

namespace {

int macroyylex(MACROYYSTYPE* value, MacroScanner& scanner) {
  /* A call statement with plain arguments comes as one token with its nodes
     made: most of a pattern file is such statements. */
  if (MacroAstNode* statement = scanner.PlainStatement()) {
    value->node = statement;
    return TOK_PLAIN_STATEMENT;
  }
  const int code = scanner.Next();
  switch (code) {
    case TOK_CONSTANT:
      value->number = scanner.Number();
      break;
    case TOK_IDENTIFIER:
    case TOK_STRING_LITERAL:
      /* The lexeme stays valid until the next token is scanned; the node that
         copies it is made before that, since these tokens reduce at once. */
      value->text = scanner.Text().data();
      break;
    case MacroScanner::kScanError:
      /* The scanner's own message; the parse ends without a second one. */
      ReportSyntaxError(scanner.ErrorMessage().c_str());
      return TOK_MACROYYerror;
    default:
      break;
  }
  return code;
}

/* The parser refuses a token only as its lookahead, the last one scanned. A
   statement read whole is refused at its first token, as it would have been
   token by token, so the error stands there. */
void macroyyerror(MacroScanner& scanner, const char* message) {
  scanner.StandAfterStatementStart();
  ReportSyntaxError(message);
}

/* The text of a token read as `text`: the scanner's lexeme, whose length it
   knows, while it is still that token's. */
std::string_view Lexeme(const MacroScanner& scanner, const char* text) {
  const std::string_view lexeme = scanner.Text();
  return lexeme.data() == text ? lexeme : std::string_view(text);
}

}  // namespace

/* A node maker returns null only when it could not allocate. */
#define MADE(node) do { if ((node) == nullptr) YYNOMEM; } while (0)
}

%union {
  double number;
  const char* text;
  MacroAstNode* node;
  /* A statement list while it grows: its first node and its last. */
  struct {
    MacroAstNode* head;
    MacroAstNode* tail;
  } list;
}

%token <number> CONSTANT 258
%token <text> IDENTIFIER 259 STRING_LITERAL 260
%token ARROW 261 INCREMENT 262 DECREMENT 263 SHIFT_LEFT 264 SHIFT_RIGHT 265
%token LESS_EQUAL 266 GREATER_EQUAL 267 EQUAL 268 NOT_EQUAL 269 AND 270 OR 271
%token MULTIPLY_ASSIGN 272 DIVIDE_ASSIGN 273 MODULO_ASSIGN 274 ADD_ASSIGN 275
%token SUBTRACT_ASSIGN 276 SHIFT_LEFT_ASSIGN 277 SHIFT_RIGHT_ASSIGN 278
%token AND_ASSIGN 279 XOR_ASSIGN 280 OR_ASSIGN 281 NEVER_SCANNED 282
%token OBJECT 283 SELECTION 284 POINT 285 STRING 286 COLORTYPE 287 LINETYPE 288
%token PATTERNTYPE 289 DOUBLE 290 STRUCT 291 UNION 292 ELLIPSIS 293
%token CASE 294 DEFAULT 295 IF 296 ELSE 297 SWITCH 298 WHILE 299 DO 300 FOR 301
%token GOTO 302 CONTINUE 303 BREAK 304 RETURN 305
/* A whole statement that the scanner read at once (MacroScanner::PlainStatement). */
%token <node> PLAIN_STATEMENT 306

%type <node> function_head parameter_list parameter declaration declarator array_suffix
%type <node> more_declarators type statement closed_statement simple_statement
%type <node> opt_expression block body expression assignment binary
%type <list> statement_list body_statements
%type <node> postfix identifier

/* From the loosest to the tightest binding. */
%left OR
%left AND
%left EQUAL NOT_EQUAL
%left '<' '>' LESS_EQUAL GREATER_EQUAL
%left '+' '-'
%left '*' '/' '%'
%precedence PREFIX
%precedence INCREMENT DECREMENT

/* Nodes left on the stack by a syntax error belong to no chain. */
%destructor { FreeAst($$); } <node>
%destructor { FreeAst($$.head); } <list>

%start program

%%

program
  : definition program
  | %empty
  ;

definition
  : function_definition
  | declaration                  { MacroAstNode* node = MakeAstNode(astGlobalVariable, $1, nullptr);
                                   MADE(node);
                                   if (!AddDefinition(node)) YYABORT; }
  ;

/* With a receiver of definitions, a function goes to it in parts as it is read
   (see AstDefinitionReceiver); without one, it is built whole and chained. */
function_definition
  : function_head '(' parameter_list ')'
                                 { if (DefinitionReceiver() != nullptr &&
                                       !DefinitionReceiver()->FunctionBegin($1, $3)) YYABORT; }
    body                         { if (DefinitionReceiver() != nullptr) {
                                     FreeAst($1);
                                     FreeAst($3);
                                     if (!DefinitionReceiver()->FunctionEnd()) YYABORT;
                                   } else {
                                     MacroAstNode* node = MakeAstNode4(astFunction, $1, $3, $6, nullptr);
                                     MADE(node);
                                     AppendDefinition(node);
                                   } }
  | function_head '(' ')'        { if (DefinitionReceiver() != nullptr &&
                                       !DefinitionReceiver()->FunctionBegin($1, nullptr)) YYABORT; }
    body                         { if (DefinitionReceiver() != nullptr) {
                                     FreeAst($1);
                                     if (!DefinitionReceiver()->FunctionEnd()) YYABORT;
                                   } else {
                                     MacroAstNode* node = MakeAstNode4(astFunction, $1, nullptr, $5, nullptr);
                                     MADE(node);
                                     AppendDefinition(node);
                                   } }
  ;

/* A function's body: a block whose statements go to the receiver one by one,
   when there is one (the body's value is then null). */
body
  : '{' body_statements '}'      { if (DefinitionReceiver() != nullptr) {
                                     if (!DefinitionReceiver()->FunctionBodyEnd()) YYABORT;
                                     $$ = nullptr;
                                   } else {
                                     /* The list's nodes stand on the line of the closing brace. */
                                     for (MacroAstNode* node = $2.head; node != nullptr; node = node->second)
                                       node->line = ScanLine;
                                     $$ = $2.head;
                                   } }
  | '{' '}'                      { if (DefinitionReceiver() != nullptr) {
                                     if (!DefinitionReceiver()->FunctionBodyEnd()) YYABORT;
                                     $$ = nullptr;
                                   } else {
                                     MADE($$ = NewAstNode(astNull));
                                   } }
  ;

body_statements
  : body_statements statement    { if (DefinitionReceiver() != nullptr) {
                                     if (!DefinitionReceiver()->FunctionStatement($2)) YYABORT;
                                     $$ = $1;
                                   } else {
                                     MacroAstNode* node = MakeAstNode(astStatement, $2, nullptr);
                                     if (node == nullptr) FreeAst($1.head);
                                     MADE(node);
                                     $1.tail->second = node;
                                     $$.head = $1.head;
                                     $$.tail = node;
                                   } }
  | statement                    { if (DefinitionReceiver() != nullptr) {
                                     if (!DefinitionReceiver()->FunctionStatement($1)) YYABORT;
                                     $$.head = nullptr;
                                     $$.tail = nullptr;
                                   } else {
                                     MADE($$.tail = MakeAstNode(astStatement, $1, nullptr));
                                     $$.head = $$.tail;
                                   } }
  ;

parameter_list
  : parameter ',' parameter_list { MADE($$ = MakeAstNode(astParam, $1, $3)); }
  | parameter                    { MADE($$ = MakeAstNode(astParam, $1, nullptr)); }
  ;

parameter
  : type identifier              { MADE($$ = MakeAstNode(astParamType, $1, $2)); }
  ;

function_head
  : type identifier              { MADE($$ = MakeAstNode(astReturnType, $1, $2)); }
  | identifier                   { $$ = $1; }
  ;

declaration
  : type declarator more_declarators ';'
                                 { MADE($$ = MakeAstNode4(astVar, $1, $2, $3, nullptr)); }
  ;

declarator
  : identifier array_suffix      { MADE($$ = MakeAstNode(astVar, $1, $2)); }
  | identifier array_suffix '=' binary
                                 { MADE($$ = MakeAstNode4(astVar, $1, $2, $4, nullptr)); }
  ;

array_suffix
  : '[' expression ']'           { MADE($$ = MakeAstNode(astArray, $2, nullptr)); }
  | %empty                       { MADE($$ = NewAstNode(astNull)); }
  ;

more_declarators
  : ',' declarator more_declarators
                                 { MADE($$ = MakeAstNode4(astVarList, nullptr, $2, $3, nullptr)); }
  | %empty                       { MADE($$ = NewAstNode(astNull)); }
  ;

type
  : DOUBLE                       { MADE($$ = NewAstNode(astVarDouble)); }
  | OBJECT                       { MADE($$ = NewAstNode(astVarObject)); }
  | SELECTION                    { MADE($$ = NewAstNode(astVarSelection)); }
  | POINT                        { MADE($$ = NewAstNode(astVarPoint)); }
  | STRING                       { MADE($$ = NewAstNode(astVarString)); }
  | COLORTYPE                    { MADE($$ = NewAstNode(astVarColor)); }
  | LINETYPE                     { MADE($$ = NewAstNode(astVarLine)); }
  | PATTERNTYPE                  { MADE($$ = NewAstNode(astVarPattern)); }
  ;

/* The then-part of an if that has an else is a closed statement (one without a
   dangling if), so every else belongs to the nearest if. */
statement
  : declaration
  | IF '(' expression ')' statement
                                 { MADE($$ = MakeAstNode4(astIf, $3, nullptr, $5, nullptr)); }
  | IF '(' expression ')' closed_statement ELSE statement
                                 { MADE($$ = MakeAstNode4(astIf, $3, nullptr, $5, $7)); }
  | WHILE '(' expression ')' statement
                                 { MADE($$ = MakeAstNode4(astWhile, $3, nullptr, $5, nullptr)); }
  | FOR '(' opt_expression ';' opt_expression ';' opt_expression ')' statement
                                 { MADE($$ = MakeAstNode4(astFor, $3, $5, $7, $9)); }
  | simple_statement
  ;

closed_statement
  : IF '(' expression ')' closed_statement ELSE closed_statement
                                 { MADE($$ = MakeAstNode4(astIf, $3, nullptr, $5, $7)); }
  | WHILE '(' expression ')' closed_statement
                                 { MADE($$ = MakeAstNode4(astWhile, $3, nullptr, $5, nullptr)); }
  | FOR '(' opt_expression ';' opt_expression ';' opt_expression ')' closed_statement
                                 { MADE($$ = MakeAstNode4(astFor, $3, $5, $7, $9)); }
  | simple_statement
  ;

simple_statement
  : DO statement WHILE '(' expression ')'
                                 { MADE($$ = MakeAstNode4(astDo, $5, nullptr, $2, nullptr)); }
  | block
  | PLAIN_STATEMENT              { $$ = $1; }
  | expression ';'               { MADE($$ = MakeAstNode(astExpressionStatement, $1, nullptr)); }
  | RETURN expression ';'        { MADE($$ = MakeAstNode(astReturn, $2, nullptr)); }
  | RETURN ';'                   { MADE($$ = NewAstNode(astReturn)); }
  | ';'                          { MADE($$ = NewAstNode(astNull)); }
  ;

opt_expression
  : expression
  | %empty                       { MADE($$ = NewAstNode(astNull)); }
  ;

/* An empty block is a NULL node; otherwise the last statement ends the list. */
block
  : '{' statement_list '}'       { /* The list's nodes stand on the line of the closing brace. */
                                   for (MacroAstNode* node = $2.head; node != nullptr; node = node->second)
                                     node->line = ScanLine;
                                   $$ = $2.head; }
  | '{' '}'                      { MADE($$ = NewAstNode(astNull)); }
  ;

/* Each statement's node is appended as soon as the statement is read, so that
   the parser's stack stays as deep as the nesting, however long the list. */
statement_list
  : statement_list statement     { MacroAstNode* node = MakeAstNode(astStatement, $2, nullptr);
                                   if (node == nullptr) FreeAst($1.head);
                                   MADE(node);
                                   $1.tail->second = node;
                                   $$.head = $1.head;
                                   $$.tail = node; }
  | statement                    { MADE($$.tail = MakeAstNode(astStatement, $1, nullptr)); $$.head = $$.tail; }
  ;

expression
  : expression ',' assignment    { MADE($$ = MakeAstNode(astOpList, $1, $3)); }
  | assignment
  ;

assignment
  : binary '=' assignment        { MADE($$ = MakeAstNode(astAssign, $1, $3)); }
  | binary ADD_ASSIGN assignment
                                 { MADE($$ = MakeAstNode(astAddAssign, $1, $3)); }
  | binary SUBTRACT_ASSIGN assignment
                                 { MADE($$ = MakeAstNode(astSubtractAssign, $1, $3)); }
  | binary MULTIPLY_ASSIGN assignment
                                 { MADE($$ = MakeAstNode(astMultiplyAssign, $1, $3)); }
  | binary DIVIDE_ASSIGN assignment
                                 { MADE($$ = MakeAstNode(astDivideAssign, $1, $3)); }
  | binary MODULO_ASSIGN assignment
                                 { MADE($$ = MakeAstNode(astModuloAssign, $1, $3)); }
  | binary
  ;

/* The operators, by the precedence declared above: the binary ones group to the
   left. One rule for all levels, so that an operand is not carried through a
   reduction per level on its way up. */
binary
  : binary OR binary             { MADE($$ = MakeAstNode(astOr, $1, $3)); }
  | binary AND binary            { MADE($$ = MakeAstNode(astAnd, $1, $3)); }
  | binary EQUAL binary          { MADE($$ = MakeAstNode(astEqual, $1, $3)); }
  | binary NOT_EQUAL binary      { MADE($$ = MakeAstNode(astNotEqual, $1, $3)); }
  | binary '<' binary            { MADE($$ = MakeAstNode(astLess, $1, $3)); }
  | binary '>' binary            { MADE($$ = MakeAstNode(astGreater, $1, $3)); }
  | binary LESS_EQUAL binary     { MADE($$ = MakeAstNode(astLessEqual, $1, $3)); }
  | binary GREATER_EQUAL binary  { MADE($$ = MakeAstNode(astGreaterEqual, $1, $3)); }
  | binary '+' binary            { MADE($$ = MakeAstNode(astAdd, $1, $3)); }
  | binary '-' binary            { MADE($$ = MakeAstNode(astSubtract, $1, $3)); }
  | binary '*' binary            { MADE($$ = MakeAstNode(astMultiply, $1, $3)); }
  | binary '/' binary            { MADE($$ = MakeAstNode(astDivide, $1, $3)); }
  | binary '%' binary            { MADE($$ = MakeAstNode(astModulo, $1, $3)); }
  /* A prefix operator binds tighter than any binary one, and a postfix "++" or
     "--" tighter still: -x++ is -(x++). A postfix operator follows an operand
     that is a postfix expression or itself has a postfix operator: its
     precedence takes it into the operand before any other operator applies. */
  | '!' binary %prec PREFIX      { MADE($$ = MakeAstNode(astNot, $2, nullptr)); }
  | '-' binary %prec PREFIX      { MADE($$ = MakeAstNode(astUnaryMinus, $2, nullptr)); }
  | '+' binary %prec PREFIX      { MADE($$ = MakeAstNode(astUnaryPlus, $2, nullptr)); }
  | binary DECREMENT             { MADE($$ = MakeAstNode(astPostDecrement, $1, nullptr)); }
  | binary INCREMENT             { MADE($$ = MakeAstNode(astPostIncrement, $1, nullptr)); }
  | postfix
  ;

/* The primary expressions, and indexing on them. */
postfix
  : postfix '[' expression ']'   { MADE($$ = MakeAstNode(astArray, $1, $3)); }
  | CONSTANT                     { MADE($$ = MakeConstantNode($1, astConstant, nullptr, nullptr)); }
  | STRING_LITERAL               { MADE($$ = MakeTextNode(Lexeme(scanner, $1), astString, nullptr, nullptr)); }
  | identifier '(' ')'           { MADE($$ = MakeAstNode(astFunctionCall, $1, nullptr)); }
  | identifier '(' expression ')'
                                 { MADE($$ = MakeAstNode(astFunctionCall, $1, $3)); }
  | identifier                   { MADE($$ = MakeAstNode(astVar, $1, nullptr)); }
  | '(' expression ')'           { MADE($$ = MakeAstNode(astParenthesis, $2, nullptr)); }
  ;

identifier
  : IDENTIFIER                   { MADE($$ = MakeTextNode(Lexeme(scanner, $1), astIdentifier, nullptr, nullptr)); }
  ;

%%

int MacroParser(MacroScanner& scanner) { return macroyyparse(scanner); }
