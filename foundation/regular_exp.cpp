/*
 * Wraps a PCRE2 pattern for single matches and for global literal replacement. Each RegularExp
 * compiles its pattern lazily, once per mode (plain, or with '.' crossing line feeds), and keeps
 * the compiled code for later calls. A failed compile is cached as null code too, so it is not
 * retried. Match and MatchAcrossLines refill Matched and the captured groups, which Group then
 * reads.
 */
#include "foundation/regular_exp.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

struct RegularExp::Compiled {
  pcre2_code* code = nullptr;
  ~Compiled() {
    if (code) pcre2_code_free(code);
  }
};

namespace {

// Only a line feed ends a line ('.' and the anchors), whatever newline
// convention the engine was built with. Read-only once made, so shared by threads.
pcre2_compile_context* LineFeedContext() {
  // Built once on the first call; when creation fails it is null, and pcre2_compile then uses its
  // default settings.
  static pcre2_compile_context* const context = [] {
    pcre2_compile_context* made = pcre2_compile_context_create(nullptr);
    if (made) pcre2_set_newline(made, PCRE2_NEWLINE_LF);
    return made;
  }();
  return context;
}

pcre2_code* CompilePattern(const AnsiString& pattern, bool dotAll) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // '$' anchors at the very end of the subject, not before a final line feed.
  uint32_t options = PCRE2_DOLLAR_ENDONLY;
  if (dotAll) options |= PCRE2_DOTALL;
  // The error code and offset are discarded; a failed compile yields null.
  return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                       &error, &offset, LineFeedContext());
}

}  // namespace

RegularExp::RegularExp(AnsiString pattern) : pattern_(std::move(pattern)) {}

RegularExp::RegularExp(AnsiString pattern, const AnsiString& subject)
    : pattern_(std::move(pattern)) {
  Match(subject);
}

RegularExp::~RegularExp() = default;

const RegularExp::Compiled* RegularExp::CompiledFor(bool dotAll) const {
  auto& slot = dotAll ? dotAll_ : plain_;
  if (!slot) {
    slot = std::make_unique<Compiled>();
    slot->code = CompilePattern(pattern_, dotAll);
  }
  return slot.get();
}

void RegularExp::Match(const AnsiString& subject) { DoMatch(subject, false); }

void RegularExp::MatchAcrossLines(const AnsiString& subject) { DoMatch(subject, true); }

void RegularExp::DoMatch(const AnsiString& subject, bool dotAll) {
  groups_.clear();
  subject_ = subject;
  Matched = false;
  const Compiled* compiled = CompiledFor(dotAll);
  if (!compiled->code) return;  // a pattern that does not compile matches nothing

  pcre2_match_data* data = pcre2_match_data_create_from_pattern(compiled->code, nullptr);
  if (!data) return;
  const int rc = pcre2_match(compiled->code, reinterpret_cast<PCRE2_SPTR>(subject_.data()),
                             subject_.size(), 0, 0, data, nullptr);
  if (rc >= 0) {
    Matched = true;
    uint32_t captures = 0;
    pcre2_pattern_info(compiled->code, PCRE2_INFO_CAPTURECOUNT, &captures);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    const uint32_t pairs = pcre2_get_ovector_count(data);
    // Group 0 is the whole match, so groups_ holds the capture count plus one entries. An unset
    // group, or one whose end lies before its start, is stored as an empty text so the numbering
    // stays aligned.
    for (uint32_t n = 0; n <= captures; ++n) {
      if (n < pairs && ovector[2 * n] != PCRE2_UNSET && ovector[2 * n + 1] != PCRE2_UNSET &&
          ovector[2 * n + 1] >= ovector[2 * n]) {
        groups_.push_back(subject_.substr(ovector[2 * n], ovector[2 * n + 1] - ovector[2 * n]));
      } else {
        groups_.emplace_back();
      }
    }
  }
  pcre2_match_data_free(data);
}

AnsiString RegularExp::Group(std::size_t n) const {
  if (n >= groups_.size()) return AnsiString();
  return groups_[n];
}

AnsiString RegularExp::ReplaceAll(const AnsiString& subject, const AnsiString& replacement,
                                  bool dotAll) const {
  const Compiled* compiled = CompiledFor(dotAll);
  if (!compiled->code) return subject;

  // LITERAL inserts the replacement as it stands, with no '$' references, and GLOBAL replaces
  // every match, not only the first.
  const uint32_t options =
      PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_LITERAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  // The first buffer fits any result up to the subject plus one replacement and 64 bytes. With the
  // overflow option, a buffer that is too small makes pcre2_substitute report the size it needs,
  // which the second attempt uses.
  PCRE2_SIZE length = subject.size() + replacement.size() + 64;
  for (int attempt = 0; attempt < 2; ++attempt) {
    AnsiString out(length, '\0');
    PCRE2_SIZE outLength = length;
    const int rc = pcre2_substitute(
        compiled->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, options,
        nullptr, nullptr, reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
        reinterpret_cast<PCRE2_UCHAR*>(out.data()), &outLength);
    if (rc >= 0) {
      out.resize(outLength);
      return out;
    }
    if (rc != PCRE2_ERROR_NOMEMORY) return subject;
    length = outLength + 1;  // the needed size, reported by the overflow option
  }
  return subject;
}

AnsiString RemoveCarriageReturns(const AnsiString& text) {
  // There is one instance per thread, so threads never share its lazily filled compile cache; for
  // example "a\r\nb" becomes "a\nb".
  static thread_local RegularExp carriageReturn("\r");
  return carriageReturn.ReplaceAll(text, "", false);
}
