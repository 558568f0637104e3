/*
 * Tests how prompt and status texts are chosen, translated, formatted and cut before reaching the
 * prompt pane that CoreServices records. PrintPrompt, PrintLine and PrintFormatted start new
 * lines, and PrintStatus appends to the last one. Every text goes through the translation table,
 * and a command's texts are first looked up in its paired Prompts and PromptLang lists. A
 * translated format is used only when its conversions match the original's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prompt_format.h"
#include "core/system_abstract.h"
#include "core/t_function.h"
#include "tests/support/core_services.h"

namespace {

using testsupport::CoreServices;
using Lines = std::vector<std::string>;

TEST(PromptTexts, OwnPromptWinsStarSuppressesAndEverythingIsTranslated) {
  struct Case {
    std::string builtIn, own;
    Lines pane;
  };
  // A non-empty own text replaces the built-in one, and "*" prints nothing. The chosen text is
  // then translated: an untranslated text prints as is, and one translated to empty prints
  // nothing.
  const Case cases[] = {
      {"Done", "", {"Fertig"}},
      {"Done", "*", {}},
      {"Done", "Piece closed", {"Stueck geschlossen"}},
      {"*Cancel*", "Not closed", {"Not closed"}},  // no translation: the text itself
      {"Enter a point, <ESC> to cancel :", "", {"Enter a point, <ESC> to cancel :"}},
      {"Done", "Silent", {}},  // translated to nothing: nothing printed
  };
  for (const Case& c : cases) {
    CoreServices services;
    services.system.translations = {
        {"Done", "Fertig"}, {"Piece closed", "Stueck geschlossen"}, {"Silent", ""}};
    SystemObject->PrintPrompt(c.builtIn, c.own);
    EXPECT_EQ(services.system.pane, c.pane) << c.builtIn << " / " << c.own;
  }
}

TEST(PromptTexts, StatusContinuesTheLastLineAndTheOthersStartNewOnes) {
  CoreServices services;
  SystemAbstract& system = services.system;
  // Formats are translated before formatting: "%d objects" becomes "%d Objekte" and then "3
  // Objekte". The untranslated status " %d" then adds " 4" to that line.
  services.system.translations = {{" Zoom In -", " Vergroessern -"}, {"%d objects", "%d Objekte"}};
  system.PrintLine("Command :");
  system.PrintStatus(" Zoom In -");
  system.PrintStatus("%s", "");  // an empty result prints nothing
  system.PrintIfNotEmpty("");
  system.PrintFormatted("%d objects", 3);
  system.PrintStatus(" %d", 4);
  EXPECT_EQ(services.system.pane, (Lines{"Command : Vergroessern -", "3 Objekte 4"}));
}

TEST(PromptTexts, CommandTextsUseTheirPairedTranslation) {
  struct Case {
    std::string text;
    std::string printed;
  };
  TFunction command("SEAM");
  command.Prompts = {"Select piece", "Offset is %.2f", "Select piece", "Only English"};
  command.PromptLang = {"Teil waehlen", "Abstand %.2f", "Teil waehlen!"};
  // A text is found at its last index in Prompts, here 2. That index's PromptLang entry is then
  // translated again through the system table. Index 3 has no PromptLang entry, so its text stays
  // as written.
  const Case cases[] = {
      {"Select piece", "Teil waehlen! (translated)"},  // the last matching line wins
      {"Only English", "Only English"},                // line 3 has no translation line
      {"Not listed", "Not listed"},
  };
  for (const Case& c : cases) {
    CoreServices services;
    services.system.translations = {{"Teil waehlen!", "Teil waehlen! (translated)"}};
    services.system.PrintCommandText(&command, c.text);
    EXPECT_EQ(services.system.pane, Lines{c.printed}) << c.text;
  }
  CoreServices services;
  services.system.PrintCommandFormatted(&command, "Offset is %.2f", 1.5);
  EXPECT_EQ(services.system.pane, Lines{"Abstand 1.50"});
}

TEST(PromptTexts, FormattedTextsStayWithinTheirLimits) {
  CoreServices services;
  SystemAbstract& system = services.system;
  TFunction command("MEASURE");
  const std::string longText(5000, 'x');
  system.PrintCommandFormatted(&command, "Length: %s", longText.c_str());
  system.PrintFormatted("%s", longText.c_str());
  system.PrintStatus("%s", longText.c_str());
  system.PrintCommandFormatted(&command, "%s", "short");
  // A command format gives "Length: " plus 70 x's. PrintFormatted keeps 1000 characters and
  // PrintStatus adds 1000 more to the same line, 2000 in all. The next command text starts the
  // third line.
  ASSERT_EQ(services.system.pane.size(), 3u);
  EXPECT_EQ(services.system.pane[0], "Length: " + std::string(70, 'x'));
  EXPECT_EQ(services.system.pane[1], std::string(2000, 'x'));  // a line and its status
  EXPECT_EQ(services.system.pane[2], "short");
}

TEST(PromptTexts, AFormatIsCutAtTheBufferSize) {
  CoreServices services;
  // 999 a's plus "bc" needs 1001 characters; only 1000 are kept, so the c is lost.
  services.system.PrintFormatted("%s%s", std::string(999, 'a').c_str(), "bc");
  EXPECT_EQ(services.system.LastLine(), std::string(999, 'a') + "b");
}

TEST(PromptTexts, TranslationsStandInForFormatsOnlyWithTheSameConversions) {
  struct Case {
    std::string original, translated;
    bool used;
  };
  // Conversions must match in type and count, though width and precision may differ. The cases
  // show that %i matches %d, l is ignored on f but not on d, * counts as an argument and %% is not
  // a conversion. %n, positional %1$ and a trailing lone % each rule the translation out.
  const Case cases[] = {
      {"Width %.3f, height %.3f", "Breite %.2f, Hoehe %.2f", true},
      {"Width %.3f, height %.3f", "Breite %s", false},
      {"Width %.3f, height %.3f", "Breite %.3f", false},
      {"Width %.3f, height %.3f", "Breite %.3f, Hoehe %.3f, %.3f", false},
      {"%d pieces", "%s Teile", false},
      {"%d pieces", "%i Teile (%%)", true},
      {"%3.2lf inches", "%8.1f Zoll", true},
      {"%d pieces", "%ld Teile", false},
      {"%*d", "%d", false},
      {"%*d", "%-*d", true},
      {"%s", "%n%s", false},
      {"%s", "%1$s", false},
      {"Done", "Fertig 100%", false},  // an incomplete conversion
      {"Done", "Fertig", true},
      {"%%d done", "%%d fertig", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSpecifiersMatch(c.original, c.translated), c.used)
        << c.original << " -> " << c.translated;
    EXPECT_EQ(ChooseFormat(c.original, c.translated), c.used ? c.translated : c.original);
  }
}

// A language file whose translation asks for other arguments than the program
// passes must not be used as the format: the untranslated text is shown.
TEST(PromptTexts, MismatchedTranslationsFallBackToTheOriginalFormat) {
  CoreServices services;
  SystemAbstract& system = services.system;
  // Each translation asks for different arguments than the call passes, as does the command's
  // PromptLang entry, so the originals are used; the status joins the line before it.
  services.system.translations = {
      {"Width of selected set is %.3f, height is %.3f", "Breite %s, Hoehe %s"},
      {"Save File %s?", "Datei %s %s speichern?"},
      {"%d points", "%n Punkte"},
  };
  TFunction command("RESIZE");
  command.Prompts = {"Save File %s?"};
  command.PromptLang = {"Datei %d speichern?"};
  system.PrintFormatted("Width of selected set is %.3f, height is %.3f", 1.0, 2.5);
  system.PrintCommandFormatted(&command, "Save File %s?", "a.ves");
  system.PrintStatus("%d points", 4);
  EXPECT_EQ(services.system.pane,
            (Lines{"Width of selected set is 1.000, height is 2.500", "Save File a.ves?4 points"}));
}

TEST(PromptTexts, NumbersUseAPointWhateverTheLocale) {
  // For this test the locale uses a decimal comma. FormatNumber still gives two decimals with a
  // point, and PrintFormatted writes 87.2 with a point and one percent sign.
  testsupport::ScopedCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
  CoreServices services;
  EXPECT_EQ(SystemAbstract::FormatNumber(3.14159), "3.14");
  EXPECT_EQ(SystemAbstract::FormatNumber(-0.5), "-0.50");
  services.system.PrintFormatted("%.1f%% of material is used", 87.25);
  EXPECT_EQ(services.system.LastLine(), "87.2% of material is used");
}

}  // namespace
