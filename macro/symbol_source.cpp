#include "macro/symbol_source.h"

#include <vector>

#include "foundation/text_helpers.h"

namespace {

thread_local int indentLevel = 0;

AnsiString Indent(int level) {
  return level > 0 ? AnsiString(static_cast<std::size_t>(level) * 2, ' ') : AnsiString();
}

bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Appends a child's text the way the rebuild joins words: one blank between two
// letters or digits.
void AppendJoined(AnsiString& out, const AnsiString& piece) {
  if (piece.empty()) return;
  if (!out.empty() && IsWordCharacter(out.back()) && IsWordCharacter(piece.front())) out += ' ';
  out += piece;
}

}  // namespace

AnsiString FormatSourceToken(const AnsiString& text) {
  const AnsiString token = TrimText(text);
  if (token == ";") return ";\n" + Indent(indentLevel);
  if (token == "{") {
    ++indentLevel;
    return "\n" + Indent(indentLevel) + "{\n" + Indent(indentLevel);
  }
  if (token == "}") {
    const AnsiString indent = Indent(indentLevel);
    --indentLevel;
    return "\n" + indent + "}\n" + Indent(indentLevel);
  }
  return token;
}

// A node's text is its children's texts joined, then its own laid-out text
// appended as it is. The walk keeps, per open node, where its text began in the
// output, which is all the joining rule needs to know.
AnsiString SymbolToSource(const Symbol* node) {
  if (node == nullptr) return AnsiString();
  const int level = indentLevel;
  struct Frame {
    const Symbol* node;
    int next;                // the next child to visit
    std::size_t textBegin;   // where this node's text begins in `out`
  };
  AnsiString out;
  std::vector<Frame> stack{{node, 0, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next < frame.node->ChildCount()) {
      const Symbol* child = frame.node->GetChild(static_cast<std::uint32_t>(frame.next++));
      stack.push_back({child, 0, out.size()});
      continue;
    }
    const AnsiString own = FormatSourceToken(frame.node->GetText());
    const bool childrenWrote = out.size() > frame.textBegin;
    stack.pop_back();
    if (childrenWrote) {
      // A node's own text follows its children's without the joining rule.
      out += own;
    } else {
      // The node's text is this one piece, and so is the start of the text of
      // every ancestor that has written nothing yet: the first ancestor that has
      // joins it to what it holds, which is what `out` ends with.
      AppendJoined(out, own);
    }
  }
  indentLevel = level;
  return out;
}
