#include "core/recovery_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "platform/text_encoding.h"
#include "tests/core/settings_fixture.h"

namespace {

namespace fs = std::filesystem;
using settingstest::SettingsFixture;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

std::tm Minute(int year, int month, int day, int hour, int minute) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  return when;
}

TEST(RecoveryCopyName, NamesTheDrawingTheMinuteAndTheCopy) {
  const struct {
    AnsiString fileName;
    std::tm when;
    int n;
    AnsiString name;
  } cases[] = {
      {"/home/ann/coat.ves", Minute(2026, 12, 16, 18, 30), 1, "coat (recovered 2026-12-16 18-30).ves"},
      {"coat.dxf", Minute(2026, 1, 5, 7, 4), 2, "coat (recovered 2026-01-05 07-04, 2).ves"},
      {"NONAME.VES", Minute(2027, 3, 1, 0, 0), 12, "NONAME (recovered 2027-03-01 00-00, 12).ves"},
      {"/patterns/skirt", Minute(2026, 6, 30, 23, 59), 1, "skirt (recovered 2026-06-30 23-59).ves"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(RecoveryCopyName(c.fileName, c.when, c.n), c.name);
  }
}

// Well-formed UTF-8: every lead byte followed by its continuation bytes.
bool ValidUtf8(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return false;
    at += length;
  }
  return true;
}

// A name the user could save is never too long for its copy: the drawing's part
// gives way, whole characters at a time, so that the name fits the system's 255
// bytes, and the tag and extension stay whole.
TEST(RecoveryCopyName, FitsTheSystemsLimitCuttingTheDrawingsNameOnACharacter) {
  std::string manyCjk;  // 80 characters of three bytes
  for (int i = 0; i < 80; ++i) manyCjk += "\xE8\xA3\x81";
  std::string accented;
  for (int i = 0; i < 120; ++i) accented += "\xC3\xA9";  // é, one byte in the core's text
  const struct {
    const char* what;
    std::string stem;  // as the system names it
    int n;
    bool cut;
  } cases[] = {
      {"222 bytes fit", std::string(222, 'a'), 1, false},
      {"223 bytes", std::string(223, 'a'), 1, true},
      {"250 ASCII bytes", std::string(250, 'a'), 1, true},
      {"250 bytes, copy 12", std::string(250, 'a'), 12, true},
      {"80 CJK characters", manyCjk, 1, true},
      {"120 accented letters", accented, 1, true},
      {"a byte that is no UTF-8 on the edge", std::string(221, 'a') + "\xFF\xFE" + manyCjk, 1, true},
  };
  const std::tm when = Minute(2026, 12, 16, 18, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AnsiString name = RecoveryCopyName("/patterns/" + NameFromUtf8(c.stem) + ".ves", when, c.n);
    const std::string system = NameToUtf8(name);
    const std::string tail =
        std::string(" (recovered 2026-12-16 18-30") + (c.n > 1 ? ", " + std::to_string(c.n) : "") + ").ves";
    EXPECT_LE(system.size(), 255u);
    ASSERT_GE(system.size(), tail.size());
    EXPECT_EQ(system.substr(system.size() - tail.size()), tail);
    const std::string kept = system.substr(0, system.size() - tail.size());
    EXPECT_EQ(c.stem.compare(0, kept.size(), kept), 0) << "the drawing's name is cut, never changed";
    EXPECT_EQ(kept.size() < c.stem.size(), c.cut);
    // Whole characters of the drawing's name, as many as fit.
    EXPECT_EQ(Utf8Prefix(c.stem, kept.size()).size(), kept.size()) << "cut inside a character";
    if (c.cut) {
      EXPECT_GT(kept.size() + 4, 255 - tail.size());
    }
    EXPECT_EQ(ValidUtf8(system), ValidUtf8(c.stem));
  }
}

// The pattern writer is the save road's: here it writes the object count.
class RecoveryCopy : public SettingsFixture {
 public:
  RecoveryCopy() : own(services.UserRoot().parent_path() / "own"), patterns(services.UserRoot() / "Patterns") {
    UndoStore.ClearOverride();
    UndoStore.Reset();
    fs::create_directories(own);
    system.FileWriters.WritePattern = [this](const AnsiString& path, double, double, double,
                                             AnsiString& message) {
      writes.push_back(path);
      if (!writerWorks) {
        message = "The disk is full";
        return false;
      }
      return WriteTextFile(path, "objects " + std::to_string(Current().ObjectCount()));
    };
  }
  ~RecoveryCopy() override { UndoStore.Reset(); }

  DrawingData& Current() { return *UndoStore.Current(); }
  // A command's work: one more piece, the drawing changed and its undo step kept.
  void Edit() {
    UndoStore.BeginUndoStep("EDIT");
    Current().AddObject('P');
    UndoStore.CommitUndoStep();
    Current().Modified = true;
  }
  AnsiString Write() { return WriteRecoveryCopy(system, when, failure); }
  std::string Own(const std::string& name) const { return (own / name).string(); }
  std::string Patterns(const std::string& name) const { return (patterns / name).string(); }

  fs::path own;
  fs::path patterns;
  const std::tm when = Minute(2026, 12, 16, 18, 30);
  std::vector<std::string> writes;
  bool writerWorks = true;
  AnsiString failure;
};

// Written exactly when a close would ask; nothing else is the copy's business.
TEST_F(RecoveryCopy, IsWrittenOnlyForWhatACloseWouldAskAbout) {
  const struct {
    const char* what;
    bool modified;
    bool objects;
    bool symbol;
    bool replaying;
    bool written;
  } cases[] = {
      {"modified pieces", true, true, false, false, true},
      {"a modified symbol only", true, false, true, false, true},
      {"unmodified pieces", false, true, false, false, false},
      {"modified but empty (after New)", true, false, false, false, false},
      {"a run file replayed", true, true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UndoStore.Reset();
    fs::remove_all(patterns);
    if (c.objects) Edit();
    if (c.symbol) Current().AddSymbol(std::make_unique<SymbolClass>("Button"));
    Current().Modified = c.modified;
    system.Replaying = c.replaying;
    system.SetFileName(DefaultFileName);

    const AnsiString copy = Write();
    EXPECT_EQ(failure, "");
    if (c.written) {
      EXPECT_EQ(copy, Patterns("NONAME (recovered 2026-12-16 18-30).ves"));
      EXPECT_EQ(ReadFileBytes(copy), std::string("objects ") + (c.objects ? "1" : "0"));
    } else {
      EXPECT_EQ(copy, "");
      EXPECT_FALSE(fs::exists(patterns) && !fs::is_empty(patterns));
    }
  }
  system.Replaying = false;
}

// Beside the drawing's own file, never over a file that is there, with the notes in
// the copy's own notes file; the drawing, its file and the recent files stay as
// they were, so the close goes on as before.
TEST_F(RecoveryCopy, GoesBesideTheFileUnderAFreeNameAndChangesNothingElse) {
  WriteFileBytes(Own("coat.ves"), "the saved coat");
  WriteFileBytes(Own("coat.txt"), "saved notes");
  // Taken names: a copy of the same minute, and the notes of a second one.
  WriteFileBytes(Own("coat (recovered 2026-12-16 18-30).ves"), "an earlier copy");
  WriteFileBytes(Own("coat (recovered 2026-12-16 18-30, 2).txt"), "someone's notes");
  Edit();
  Edit();
  Current().Notes = "Cut two\n";
  system.SetFileName(Own("coat.ves"));
  system.fileHistory.clear();

  const AnsiString copy = Write();
  EXPECT_EQ(failure, "");
  EXPECT_EQ(copy, Own("coat (recovered 2026-12-16 18-30, 3).ves"));
  EXPECT_EQ(ReadFileBytes(copy), "objects 2");
  EXPECT_EQ(ReadFileBytes(Own("coat (recovered 2026-12-16 18-30, 3).txt")), "Cut two\n");
  EXPECT_EQ(ReadFileBytes(Own("coat.ves")), "the saved coat");
  EXPECT_EQ(ReadFileBytes(Own("coat.txt")), "saved notes");
  EXPECT_EQ(ReadFileBytes(Own("coat (recovered 2026-12-16 18-30).ves")), "an earlier copy");
  EXPECT_EQ(ReadFileBytes(Own("coat (recovered 2026-12-16 18-30, 2).txt")), "someone's notes");
  EXPECT_FALSE(fs::exists(Own("coat (recovered 2026-12-16 18-30, 2).ves")));
  EXPECT_FALSE(fs::exists(Own("coat.bak")));

  EXPECT_EQ(system.FileName, Own("coat.ves"));
  EXPECT_TRUE(Current().Modified);
  EXPECT_TRUE(UndoStore.CanUndo()) << "the history stays: the drawing itself was not saved";
  EXPECT_TRUE(system.fileHistory.empty());
  EXPECT_FALSE(system.Called("SetWindowTitle " + copy));

  // Without notes the copy has no notes file; the next copy takes the next name.
  Current().Notes = "";
  EXPECT_EQ(Write(), Own("coat (recovered 2026-12-16 18-30, 4).ves"));
  EXPECT_FALSE(fs::exists(Own("coat (recovered 2026-12-16 18-30, 4).txt")));
}

// A link at the copy's notes name that leads nowhere is replaced by the notes: the
// copy writes nothing in the folder the link named.
TEST_F(RecoveryCopy, NotesNeverGoThroughALinkAtTheirName) {
  fs::create_directories(own / "elsewhere");
  fs::create_symlink(own / "elsewhere" / "made.txt", Own("coat (recovered 2026-12-16 18-30).txt"));
  Edit();
  Current().Notes = "Cut two\n";
  system.SetFileName(Own("coat.ves"));

  EXPECT_EQ(Write(), Own("coat (recovered 2026-12-16 18-30).ves"));
  EXPECT_EQ(failure, "");
  EXPECT_FALSE(fs::is_symlink(Own("coat (recovered 2026-12-16 18-30).txt")));
  EXPECT_EQ(ReadFileBytes(Own("coat (recovered 2026-12-16 18-30).txt")), "Cut two\n");
  EXPECT_FALSE(fs::exists(own / "elsewhere" / "made.txt"));
}

// A drawing whose folder is gone, or that never had a name, is recovered in the
// personal patterns folder (made when missing); a writer that fails leaves no file
// and says why.
TEST_F(RecoveryCopy, FallsBackToThePatternsFolderAndReportsAFailure) {
  const struct {
    const char* what;
    AnsiString fileName;
    bool writerWorks;
    std::string copy;
    std::vector<std::string> tried;
  } cases[] = {
      {"no name", DefaultFileName, true, Patterns("NONAME (recovered 2026-12-16 18-30).ves"),
       {Patterns("NONAME (recovered 2026-12-16 18-30).ves")}},
      {"folder gone", Own("gone/dress.ves"), true, Patterns("dress (recovered 2026-12-16 18-30).ves"),
       {Patterns("dress (recovered 2026-12-16 18-30).ves")}},
      {"writer fails", Own("dress.ves"), false, "",
       {Own("dress (recovered 2026-12-16 18-30).ves"), Patterns("dress (recovered 2026-12-16 18-30).ves")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(patterns);
    UndoStore.Reset();
    Edit();
    system.SetFileName(c.fileName);
    writerWorks = c.writerWorks;
    writes.clear();

    EXPECT_EQ(Write(), c.copy);
    EXPECT_EQ(writes, c.tried);
    for (const std::string& path : c.tried) EXPECT_EQ(fs::exists(path), path == c.copy) << path;
    if (c.copy.empty()) {
      EXPECT_NE(failure.find("The disk is full"), AnsiString::npos) << failure;
    } else {
      EXPECT_EQ(failure, "");
    }
    EXPECT_FALSE(fs::exists(Own("gone")));
    EXPECT_EQ(system.FileName, c.fileName);
  }
}

}  // namespace

// A drawing saved under a long name gets its copy beside it like any other.
TEST_F(RecoveryCopy, IsWrittenForADrawingOfAnyNameTheUserCouldSave) {
  std::string cjk;
  for (int i = 0; i < 80; ++i) cjk += "\xE8\xA3\x81";
  for (const std::string& stem : {std::string(250, 'a'), cjk}) {
    SCOPED_TRACE(stem.size());
    UndoStore.Reset();
    Edit();
    const AnsiString drawing = NameFromUtf8(Own(stem + ".ves"));
    system.SetFileName(drawing);

    const AnsiString copy = Write();
    EXPECT_EQ(failure, "");
    ASSERT_NE(copy, "");
    EXPECT_EQ(FolderOfPath(copy), FolderOfPath(drawing));
    EXPECT_LE(NameToUtf8(FileNamePart(copy)).size(), 255u);
    EXPECT_EQ(ReadFileBytes(NameToUtf8(copy)), "objects 1");
  }
}

// What the file named on the command line drew is that file's: the copy is written
// only once the user changed the drawing after its run.
TEST_F(RecoveryCopy, TheCommandLinesDrawingIsNoUnsavedWorkUntilTheUserChangesIt) {
  system.SetFileName(DefaultFileName);
  system.CommandLineRunGoes = true;
  Edit();  // the pattern's run
  system.MarkDrawingChanged();
  system.CommandLineRunEnded();
  EXPECT_TRUE(system.DrawingAsReadLeftIt());
  EXPECT_EQ(Write(), "");
  EXPECT_EQ(failure, "");
  EXPECT_FALSE(fs::exists(patterns) && !fs::is_empty(patterns));

  Edit();  // a command of the user's
  system.MarkDrawingChanged();
  EXPECT_FALSE(system.DrawingAsReadLeftIt());
  EXPECT_EQ(Write(), Patterns("NONAME (recovered 2026-12-16 18-30).ves"));
}
