// Prompt pane texts of the system object, and the format rules they rest on.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/prompt_format.h"
#include "core/system_abstract.h"
#include "core/t_function.h"

namespace {

// The argument each conversion of a format consumes, one token per argument;
// nullopt when the format cannot be checked safely.
std::optional<std::vector<std::string>> ArgumentKinds(const AnsiString& format) {
  std::vector<std::string> kinds;
  const std::size_t n = format.size();
  std::size_t i = 0;
  // The format is walked once; each conversion adds one token per argument it reads, so two
  // formats match exactly when their token lists are equal.
  while (i < n) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    ++i;
    // "%%" prints a percent sign and reads no argument.
    if (i < n && format[i] == '%') {
      ++i;
      continue;
    }
    while (i < n && std::string_view("-+ #0'").find(format[i]) != std::string_view::npos) ++i;
    // A '*' width reads an int argument before the value, so it gets its own token.
    if (i < n && format[i] == '*') {
      kinds.emplace_back("*");
      ++i;
    } else {
      std::size_t digits = i;
      while (i < n && format[i] >= '0' && format[i] <= '9') ++i;
      // Digits followed by '$' mark a positional argument such as "%1$d"; a '$' without digits
      // falls to the conversion switch and is rejected there.
      if (i < n && format[i] == '$' && i > digits) return std::nullopt;  // positional
    }
    if (i < n && format[i] == '.') {
      ++i;
      // A '*' precision also reads an int.
      if (i < n && format[i] == '*') {
        kinds.emplace_back("*");
        ++i;
      } else {
        while (i < n && format[i] >= '0' && format[i] <= '9') ++i;
      }
    }
    std::string length;
    while (i < n && std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos)
      length += format[i++];
    // A format that ends inside a conversion, such as "abc %l", is incomplete.
    if (i >= n) return std::nullopt;
    const char conversion = format[i++];
    switch (conversion) {
      case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
        // char and short promote to int.
        if (length == "h" || length == "hh") length.clear();
        // "%qd" and "%lld" both give "llint"; "%hd" and "%d" both give "int", while "%ld" gives
        // "lint".
        if (length == "q") length = "ll";
        if (length != "" && length != "l" && length != "ll" && length != "j" &&
            length != "z" && length != "t")
          return std::nullopt;
        kinds.push_back(length + "int");
        break;
      case 'c':
        // Only a plain or 'l' form is accepted here; any other length modifier rejects the format.
        if (length != "" && length != "l") return std::nullopt;
        kinds.push_back(length == "l" ? "wint" : "int");
        break;
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        // "%lf" is a double as "%f" is.
        if (length != "" && length != "l" && length != "L") return std::nullopt;
        // "%Lf" reads a long double and so does not match "%f".
        kinds.push_back(length == "L" ? "long double" : "double");
        break;
      case 's':
        if (length != "" && length != "l") return std::nullopt;
        // "%ls" reads a wide string, so it does not match "%s".
        kinds.push_back(length == "l" ? "wide text" : "text");
        break;
      case 'p':
        if (!length.empty()) return std::nullopt;
        kinds.emplace_back("pointer");
        break;
      default:  // %n and anything unknown
        return std::nullopt;
    }
  }
  // A format without conversions gives an empty list, which matches any other format without
  // conversions.
  return kinds;
}

// Formatting reads numbers with '.' whatever the process's locale.
class ClassicNumericLocale {
 public:
  // uselocale changes only the calling thread's locale; if newlocale fails, nothing changes and
  // the destructor does nothing.
  ClassicNumericLocale() {
    classic_ = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (classic_) previous_ = uselocale(classic_);
  }
  ~ClassicNumericLocale() {
    if (classic_) {
      // The previous locale is put back before the classic one is freed, since a locale still in
      // use must not be freed.
      uselocale(previous_);
      freelocale(classic_);
    }
  }
  ClassicNumericLocale(const ClassicNumericLocale&) = delete;
  ClassicNumericLocale& operator=(const ClassicNumericLocale&) = delete;

 private:
  locale_t classic_ = static_cast<locale_t>(nullptr);
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

}  // namespace

AnsiString CommandPairedText(const TFunction& command, const AnsiString& text) {
  AnsiString paired = text;
  // Lines beyond the shorter list are never read.
  const std::size_t lines = std::min(command.Prompts.size(), command.PromptLang.size());
  for (std::size_t i = 0; i < lines; ++i)
    if (command.Prompts[i] == text) paired = command.PromptLang[i];
  return paired;
}

bool FormatSpecifiersMatch(const AnsiString& original, const AnsiString& candidate) {
  const auto originalKinds = ArgumentKinds(original);
  const auto candidateKinds = ArgumentKinds(candidate);
  // A format that cannot be checked on either side counts as a mismatch.
  return originalKinds && candidateKinds && *originalKinds == *candidateKinds;
}

AnsiString ChooseFormat(const AnsiString& original, const AnsiString& candidate) {
  // An untranslated format skips the parse; the result would be the original either way.
  if (candidate == original) return original;
  return FormatSpecifiersMatch(original, candidate) ? candidate : original;
}

AnsiString FormatPromptText(const char* format, va_list args) {
  // One byte more than kPromptBufferSize leaves room for the terminator.
  char buffer[kPromptBufferSize + 1];
  ClassicNumericLocale classic;
  const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
  // An encoding error gives an empty text, which every caller here treats as nothing to print.
  if (written < 0) return AnsiString();
  // vsnprintf never writes past the buffer and always terminates it, so a longer
  // result is cut at kPromptBufferSize characters.
  return AnsiString(buffer);
}

void SystemAbstract::PrintLine(const AnsiString& text) {
  // Every line that passes through PrintLine is translated here, and an empty translation prints
  // nothing.
  const AnsiString translated = Translate(text);
  if (!translated.empty()) PrintText(translated, true);
}

void SystemAbstract::PrintIfNotEmpty(const AnsiString& text) {
  if (!text.empty()) PrintLine(text);
}

void SystemAbstract::PrintPrompt(const AnsiString& builtIn, const AnsiString& own) {
  // An own prompt of "*" silences the prompt; an empty own prompt falls back to the built-in one.
  if (own == "*") return;
  PrintLine(own.empty() ? builtIn : own);
}

void SystemAbstract::PrintFormattedV(const char* format, va_list args) {
  // The translated format is used only when its conversions match the original's; the formatted
  // result then goes through PrintLine and is looked up for translation once more.
  const AnsiString chosen = ChooseFormat(format, Translate(format));
  const AnsiString result = FormatPromptText(chosen.c_str(), args);
  if (!result.empty()) PrintLine(result);
}

void SystemAbstract::PrintFormatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The list is passed on rather than read here; va_end follows on the same path.
  PrintFormattedV(format, args);
  va_end(args);
}

void SystemAbstract::PrintStatusV(const char* format, va_list args) {
  const AnsiString chosen = ChooseFormat(format, Translate(format));
  const AnsiString result = FormatPromptText(chosen.c_str(), args);
  // Status text bypasses PrintLine, so it is not translated a second time and goes to PrintText
  // with false.
  if (!result.empty()) PrintText(result, false);
}

void SystemAbstract::PrintStatus(const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintStatusV(format, args);
  va_end(args);
}

void SystemAbstract::PrintCommandText(TFunction* command, const AnsiString& text) {
  // Without a command the text is used as given; the paired line is translated just before
  // printing.
  const AnsiString paired = command ? CommandPairedText(*command, text) : text;
  if (!paired.empty()) PrintText(Translate(paired), true);
}

void SystemAbstract::PrintCommandFormattedV(TFunction* command, const char* format,
                                            va_list args) {
  const AnsiString paired = command ? CommandPairedText(*command, format) : AnsiString(format);
  // The paired, translated line is checked against the built-in format, so a pairing with
  // different conversions falls back to the original.
  const AnsiString chosen = ChooseFormat(format, Translate(paired));
  AnsiString result = FormatPromptText(chosen.c_str(), args);
  // Example: a result 15 characters longer than kCommandFormattedWidth keeps only its first
  // kCommandFormattedWidth characters.
  if (result.size() > static_cast<std::size_t>(kCommandFormattedWidth))
    result.resize(kCommandFormattedWidth);
  // PrintLine looks the cut result up for translation once more.
  if (!result.empty()) PrintLine(result);
}

void SystemAbstract::PrintCommandFormatted(TFunction* command, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintCommandFormattedV(command, format, args);
  va_end(args);
}

AnsiString SystemAbstract::FormatNumber(double x) {
  // Room for the widest double in fixed notation.
  char buffer[400];
  ClassicNumericLocale classic;
  // "%3.2lf" gives two decimals in a field at least three wide, so 1234.5 prints as "1234.50",
  // with '.' from the classic locale.
  std::snprintf(buffer, sizeof buffer, "%3.2lf", x);
  return buffer;
}
