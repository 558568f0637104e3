// help_writer: makes the program's help pages from their text source at build
// time, so that the shipped help always matches the text kept with the code.
//
//   help_writer <source.txt> <folder>
//
// The program asks for help by topic number (a command's help topic, the
// selection topic, 0 for the contents) and opens the page "topic<n>.html" of
// the help folder. One page per topic, not one document with anchors: the
// desktop's openers drop what follows the '#' of a file address.
//
// The source is UTF-8 text in a small markup, one block per line:
//   "# title"          the help's title (first line); the lines up to the first
//                      topic or group are the contents page's introduction
//   "## group"         a heading of the contents page, over the topics below it
//   "@<n> title"       a topic's page: the lines below it, up to the next topic
//                      or group, are its text
//   "- item"           a bullet item (consecutive items form one list)
//   other text         a paragraph; blank lines are ignored.
// The contents page "topic0.html" lists every topic under its group. Each page
// is written to a temporary file and renamed over its target, and the contents
// page comes last, so that the help counts as installed only when whole.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Topic {
  int number = 0;
  std::string title;
  std::vector<std::string> lines;
};

struct Group {
  std::string title;
  std::vector<int> topics;
};

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

std::string PageName(int number) { return "topic" + std::to_string(number) + ".html"; }

// Paragraphs and lists of a block of source lines.
std::string BodyOf(const std::vector<std::string>& lines) {
  std::string html;
  bool inList = false;
  for (const std::string& line : lines) {
    const bool item = line.rfind("- ", 0) == 0;
    if (inList && !item) html += "</ul>\n";
    if (item && !inList) html += "<ul>\n";
    inList = item;
    html += item ? "<li>" + Escaped(line.substr(2)) + "</li>\n" : "<p>" + Escaped(line) + "</p>\n";
  }
  if (inList) html += "</ul>\n";
  return html;
}

std::string Page(const std::string& helpTitle, const std::string& title, const std::string& body, bool back) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escaped(title) +
      " - " + Escaped(helpTitle) +
      "</title>\n<style>\nbody { font-family: 'DejaVu Sans', sans-serif; font-size: 11pt; margin: 2em; max-width: 46em; }\n"
      "h1, h2 { color: #1b3f73; }\n</style>\n</head>\n<body>\n";
  if (back) html += "<p><a href=\"" + PageName(0) + "\">" + Escaped(helpTitle) + ": Contents</a></p>\n";
  html += "<h1>" + Escaped(title) + "</h1>\n" + body + "</body>\n</html>\n";
  return html;
}

bool WritePage(const std::filesystem::path& folder, int number, const std::string& html) {
  const std::filesystem::path target = folder / PageName(number);
  const std::filesystem::path temporary = folder / (PageName(number) + ".part");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << html;
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "help_writer: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: help_writer <source.txt> <folder>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + argv[1]);

  std::string title;
  std::vector<std::string> introduction;
  std::vector<Group> groups;
  std::map<int, Topic> topics;
  Topic* current = nullptr;
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    const std::string line = Trimmed(raw);
    if (line.empty()) continue;
    const std::string where = std::string(argv[1]) + ":" + std::to_string(lineNumber) + ": ";
    if (title.empty()) {
      if (line.rfind("# ", 0) != 0) return Fail(where + "the first line is no '# title'");
      title = line.substr(2);
    } else if (line.rfind("## ", 0) == 0) {
      groups.push_back({line.substr(3), {}});
      current = nullptr;
    } else if (line[0] == '@') {
      std::size_t used = 0;
      int number = -1;
      try {
        number = std::stoi(line.substr(1), &used);
      } catch (const std::exception&) {
      }
      const std::string topicTitle = number > 0 ? Trimmed(line.substr(1 + used)) : "";
      if (topicTitle.empty()) return Fail(where + "a topic needs a number above 0 and a title");
      if (topics.count(number) != 0) return Fail(where + "topic " + std::to_string(number) + " given twice");
      if (groups.empty()) return Fail(where + "a topic before the first '## group'");
      current = &topics[number];
      current->number = number;
      current->title = topicTitle;
      groups.back().topics.push_back(number);
    } else if (current != nullptr) {
      current->lines.push_back(line);
    } else if (groups.empty()) {
      introduction.push_back(line);
    } else {
      return Fail(where + "text under a group heading belongs to a topic");
    }
  }
  if (title.empty()) return Fail(std::string("no '# title' line in ") + argv[1]);

  const std::filesystem::path folder = argv[2];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Fail("cannot make " + folder.string());
  // The contents page goes last: until it is rewritten, a page may be stale.
  std::filesystem::remove(folder / PageName(0), error);
  for (const auto& [number, topic] : topics) {
    if (!WritePage(folder, number, Page(title, topic.title, BodyOf(topic.lines), true)))
      return Fail("cannot write " + (folder / PageName(number)).string());
  }
  std::string contents = BodyOf(introduction);
  for (const Group& group : groups) {
    contents += "<h2>" + Escaped(group.title) + "</h2>\n<ul>\n";
    for (int number : group.topics)
      contents += "<li><a href=\"" + PageName(number) + "\">" + Escaped(topics[number].title) + "</a></li>\n";
    contents += "</ul>\n";
  }
  if (!WritePage(folder, 0, Page(title, "Contents", contents, false)))
    return Fail("cannot write " + (folder / PageName(0)).string());
  return 0;
}
