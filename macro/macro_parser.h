#pragma once
// The parser of the macro language.
class MacroScanner;

// Parses the scanner's whole token stream into parser nodes, handing each
// top-level definition on as soon as it is read (AddDefinition). Returns 0 when
// the text was accepted, 1 when a syntax error stopped it (reported with
// ReportSyntaxError) or the receiver of definitions ended it, 2 when the parser
// ran out of stack ("memory exhausted", reported).
int MacroParser(MacroScanner& scanner);
