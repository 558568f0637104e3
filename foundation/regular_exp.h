#pragma once
// Perl-style regular expressions over the core's 8-bit text. An instance keeps
// the group texts of its last match, so one instance serves one thread at a time.
#include <memory>
#include <string>
#include <vector>

#include "platform/ansi_string.h"

class RegularExp {
 public:
  explicit RegularExp(AnsiString pattern);
  RegularExp(AnsiString pattern, const AnsiString& subject);
  ~RegularExp();
  RegularExp(const RegularExp&) = delete;
  RegularExp& operator=(const RegularExp&) = delete;

  // Searches the subject for the leftmost match; "." does not match a line feed.
  void Match(const AnsiString& subject);
  // The same with "." matching every character, line feeds included.
  void MatchAcrossLines(const AnsiString& subject);
  // Text of group n of the last successful match (0 = the whole match);
  // "" for a group the pattern does not have or after a failed match.
  AnsiString Group(std::size_t n) const;
  std::size_t GroupCount() const { return groups_.size(); }

  // The subject with every match replaced by the literal replacement text.
  // Leaves the last match's results untouched.
  AnsiString ReplaceAll(const AnsiString& subject, const AnsiString& replacement, bool dotAll) const;

  const AnsiString& Pattern() const { return pattern_; }
  const AnsiString& Subject() const { return subject_; }

  bool Matched = false;

 private:
  struct Compiled;
  const Compiled* CompiledFor(bool dotAll) const;
  void DoMatch(const AnsiString& subject, bool dotAll);

  std::vector<AnsiString> groups_;
  AnsiString pattern_;
  AnsiString subject_;
  mutable std::unique_ptr<Compiled> plain_;
  mutable std::unique_ptr<Compiled> dotAll_;
};

// The text with every carriage return removed.
AnsiString RemoveCarriageReturns(const AnsiString& text);
