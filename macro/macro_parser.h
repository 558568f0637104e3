#pragma once
// The parser of the macro language.
class MacroScanner;

// Parses the scanner's whole token stream into parser nodes, appending each
// top-level definition to the chain (AstDefinitions). Returns 0 when the text was
// accepted, 1 when a syntax error stopped it, 2 when the parser ran out of stack
// ("memory exhausted"); the error has then been reported with ReportSyntaxError.
int MacroParser(MacroScanner& scanner);
