// The quick-start manual against the program it describes: every menu path it
// names ("File > Save As", "Edit > Change > ChangeText") leads to a visible item
// of the main window's menus, under the caption the menu shows.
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
#include "ui/main_window.h"

namespace {

constexpr const char* kPathSeparator = " > ";

std::string ManualText() {
  std::ifstream file(VESTREL_RESOURCES_DIR "/documentation/quick_start_manual.txt", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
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

TEST(QuickStartManual, EveryMenuPathItNamesLeadsToAVisibleMenuItem) {
  const std::string manual = ManualText();
  ASSERT_FALSE(manual.empty()) << "the manual's source was not found";
  testsupport::UiSession session;
  const std::vector<QAction*> bar = VisibleItems(session.Form().menuBar()->actions());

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
  // The manual leads through the menus throughout: its paths were found at all.
  EXPECT_GE(paths, 20);
}

}  // namespace
