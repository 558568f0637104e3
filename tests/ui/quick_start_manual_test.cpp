// The quick-start manual and the tips against the program they describe: every
// menu path they name ("File > Save As", "Edit > Change > ChangeText") leads to a
// visible item of the main window's menus, under the caption the menu shows; a
// count the manual gives for a list is the list's length, and its list of the
// Welcome form's choices names the form's options.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/ui/ui_session.h"
#include "ui/components.h"
#include "ui/main_window.h"
#include "ui/start_form.h"

namespace {

constexpr const char* kPathSeparator = " > ";

std::string ResourceText(const char* path) {
  std::ifstream file(std::string(VESTREL_RESOURCES_DIR "/") + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ManualText() { return ResourceText("documentation/quick_start_manual.txt"); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// A caption as the menu shows it: no '&' marks, no "...", no blanks at the ends.
std::string Shown(const QString& caption) {
  std::string text = caption.toStdString();
  std::erase(text, '&');
  if (const auto dots = text.find("..."); dots != std::string::npos) text.erase(dots, 3);
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<QAction*> VisibleItems(const QList<QAction*>& actions) {
  std::vector<QAction*> items;
  for (QAction* action : actions)
    if (action->isVisible() && !action->isSeparator()) items.push_back(action);
  return items;
}

// The item of `items` whose caption the text at `at` names: the longest caption that
// starts there and is not continued by a further capitalised word ("Grade" is not
// named by "Grade Table"). Null when none; `at` then stays where it was.
QAction* NamedItem(const std::vector<QAction*>& items, const std::string& text, std::size_t& at) {
  QAction* named = nullptr;
  std::size_t end = at;
  for (QAction* item : items) {
    const std::string caption = Shown(item->text());
    if (caption.empty() || text.compare(at, caption.size(), caption) != 0) continue;
    const std::size_t after = at + caption.size();
    if (after < text.size() && std::isalnum(static_cast<unsigned char>(text[after]))) continue;
    if (after + 1 < text.size() && text[after] == ' ' &&
        std::isupper(static_cast<unsigned char>(text[after + 1])))
      continue;
    if (after > end) {
      named = item;
      end = after;
    }
  }
  at = end;
  return named;
}

// The text around `at`, to say where in the manual a path went wrong.
std::string Around(const std::string& text, std::size_t at) {
  const std::size_t from = at < 30 ? 0 : at - 30;
  return "\"..." + text.substr(from, 70) + "...\"";
}

// The number of menu paths in `manual` (the manual or the tips); each that does
// not lead through the menus is a failure.
int ExpectMenuPathsLeadToItems(const std::string& manual, const std::vector<QAction*>& bar) {
  int paths = 0;
  std::size_t separator = manual.find(kPathSeparator);
  while (separator != std::string::npos) {
    // A path starts with the word before its first separator: a menu of the menu bar.
    std::size_t start = separator;
    while (start > 0 && std::isalpha(static_cast<unsigned char>(manual[start - 1]))) --start;
    std::size_t at = start;
    QAction* item = NamedItem(bar, manual, at);
    if (!item || at != separator) {
      ADD_FAILURE() << "no menu of the menu bar starts the path at " << Around(manual, start);
      separator = manual.find(kPathSeparator, separator + 1);
      continue;
    }
    ++paths;
    std::string path = Shown(item->text());
    // Each separator leads into the menu named before it.
    while (manual.compare(at, std::char_traits<char>::length(kPathSeparator), kPathSeparator) == 0) {
      if (!item->menu()) {
        ADD_FAILURE() << path << " is no menu, at " << Around(manual, at);
        break;
      }
      at += std::char_traits<char>::length(kPathSeparator);
      QAction* next = NamedItem(VisibleItems(item->menu()->actions()), manual, at);
      if (!next) {
        ADD_FAILURE() << "no item of " << path << " is named at " << Around(manual, at);
        break;
      }
      item = next;
      path += kPathSeparator + Shown(item->text());
    }
    separator = manual.find(kPathSeparator, std::max(at, separator + 1));
  }
  return paths;
}

TEST(QuickStartManual, EveryMenuPathItNamesLeadsToAVisibleMenuItem) {
  const std::string manual = ManualText();
  const std::string tips = ResourceText("tips/TOTD.txt");
  ASSERT_FALSE(manual.empty()) << "the manual's source was not found";
  ASSERT_FALSE(tips.empty()) << "the tips were not found";
  testsupport::UiSession session;
  const std::vector<QAction*> bar = VisibleItems(session.Form().menuBar()->actions());
  // Both lead through the menus throughout: their paths were found at all.
  EXPECT_GE(ExpectMenuPathsLeadToItems(manual, bar), 20);
  SCOPED_TRACE("in the tips");
  EXPECT_GE(ExpectMenuPathsLeadToItems(tips, bar), 3);
}

// A line that ends in ':' and counts ("offers six ways to begin:") is followed by
// that many items ("- ..."). The Welcome form's list names the form's options in
// its order, each item opening with the option's caption.
TEST(QuickStartManual, ItsListsHoldWhatTheyCountAndTheWelcomeListTheFormsOptions) {
  static const char* const kCounts[] = {"two", "three", "four", "five", "six",
                                        "seven", "eight", "nine", "ten"};
  const std::vector<std::string> lines = Lines(ManualText());
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> welcome;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i].back() != ':') continue;
    std::vector<std::string> items;
    for (std::size_t j = i + 1; j < lines.size() && lines[j].rfind("- ", 0) == 0; ++j)
      items.push_back(lines[j].substr(2));
    if (items.empty()) continue;
    const std::string words = " " + lines[i] + " ";
    for (std::size_t n = 0; n < std::size(kCounts); ++n) {
      if (words.find(std::string(" ") + kCounts[n] + " ") != std::string::npos) {
        EXPECT_EQ(items.size(), n + 2) << lines[i];
      }
    }
    if (lines[i].find("Welcome form") != std::string::npos) welcome = items;
  }

  testsupport::UiSession session;
  TStartForm form;
  ASSERT_EQ(welcome.size(), static_cast<std::size_t>(form.OptionRadio->ItemCount()))
      << "the Welcome form's list";
  for (std::size_t i = 0; i < welcome.size(); ++i) {
    const std::string option = form.OptionRadio->ItemText(static_cast<int>(i)).toStdString();
    EXPECT_EQ(welcome[i].substr(0, option.size()), option) << "item " << i + 1;
  }
}

}  // namespace
