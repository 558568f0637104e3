/*
 * Reads the language file as key and value lines and applies each section to commands, messages,
 * hints, menus or forms. ReadLanguageSections looks for a section's start key and hands the line
 * source to a reader that consumes lines up to that section's end key. Palette sections first
 * append each command's English prompts to PromptLang, so that translation lines can find and
 * replace them by their English text. A reader that reaches the end of the lines returns false,
 * and reading then stops.
 */
#include "ui/language_file.h"

#include <cstdio>
#include <memory>

#include "core/command_palette.h"
#include "core/t_function.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"
#include "ui/translation_table.h"

namespace {

// The prompt properties a command record may set, in the order they are tested.
struct PromptProperty {
  // A member pointer lets one loop assign any of the named prompts.
  const char* key;
  AnsiString TFunction::*field;
};
constexpr PromptProperty kPromptProperties[] = {
    {"DonePrompt", &TFunction::DonePrompt},
    {"ErrorPrompt", &TFunction::ErrorPrompt},
    {"MovingFourPrompt", &TFunction::MovingFourPrompt},
    {"MovingOnePrompt", &TFunction::MovingOnePrompt},
    {"MovingThreePrompt", &TFunction::MovingThreePrompt},
    {"MovingTwoPrompt", &TFunction::MovingTwoPrompt},
    {"SelOnePrompt", &TFunction::SelOnePrompt},
    {"SelTwoPrompt", &TFunction::SelTwoPrompt},
    {"SelThreePrompt", &TFunction::SelThreePrompt},
    {"StartPrompt", &TFunction::StartPrompt},
};

// Reads lines up to the end key; false when the lines ended first.
bool ReadUntil(const LanguageLineSource& next, const char* endKey,
               const std::function<void(const AnsiString&, const AnsiString&)>& line) {
  AnsiString key;
  AnsiString value;
  // The end-key line is consumed but not passed to the callback.
  while (next(key, value)) {
    if (key == endKey) return true;
    line(key, value);
  }
  return false;
}

bool PaletteSection(const LanguageLineSource& next, const char* endKey,
                    std::initializer_list<const CommandPalette*> palettes) {
  // Prompts are copied before any line is read, so lines keyed by English text find their entries.
  for (const CommandPalette* palette : palettes) CopyPalettePrompts(*palette);
  TFunction* selected = nullptr;
  return ReadUntil(next, endKey, [&](const AnsiString& key, const AnsiString& value) {
    // A Begin line selects the command of that component name. Lines before any Begin, or after a
    // name that is not found, go to a null command and are ignored. An End line does not clear the
    // selection.
    if (key == "Begin")
      selected = FindFunctionComponent(value);
    else if (key != "End")
      TranslateFunctionLine(selected, key, value);
  });
}

bool GeneralMessagesSection(const LanguageLineSource& next, LanguageTargets& targets) {
  TFunction* list = targets.GeneralMessages();
  if (list) CopyPromptsToLang(*list);
  return ReadUntil(next, "EndPrompt", [&](const AnsiString& key, const AnsiString& value) {
    if (!list) return;
    // Each English prompt whose trimmed text equals the key takes the value at the same index;
    // only indices present in both vectors are checked.
    for (std::size_t i = 0; i < list->Prompts.size() && i < list->PromptLang.size(); ++i)
      if (TrimText(list->Prompts[i]) == key) list->PromptLang[i] = value;
  });
}

}  // namespace

TFunction* FindFunctionComponent(const AnsiString& name) {
  // The first palette that holds the name wins.
  for (const CommandPalette* palette :
       {&BasicFunctions, &HomeFunctions, &TarvinFunctions, &ExpertFunctions, &MarkerFunctions})
    if (TFunction* command = palette->Find(name)) return command;
  return nullptr;
}

void CopyPromptsToLang(TFunction& command) {
  // Appends rather than replaces, so each call adds one more copy of the prompts.
  command.PromptLang.insert(command.PromptLang.end(), command.Prompts.begin(), command.Prompts.end());
}

void CopyPalettePrompts(const CommandPalette& palette) {
  for (const auto& command : palette.Commands()) CopyPromptsToLang(*command);
}

void TranslateFunctionLine(TFunction* command, const AnsiString& key, const AnsiString& value) {
  if (!command) return;
  // FuncName is checked first, then the named prompt properties. Any other key replaces every
  // PromptLang entry equal to it, including duplicates.
  if (key == "FuncName") {
    command->NameLang = value;
    return;
  }
  for (const PromptProperty& property : kPromptProperties) {
    if (key == property.key) {
      command->*property.field = value;
      return;
    }
  }
  for (AnsiString& line : command->PromptLang)
    if (line == key) line = value;
}

void ReadLanguageSections(const LanguageLineSource& next, LanguageTargets& targets) {
  AnsiString key;
  AnsiString value;
  // Keys that open no section are skipped.
  while (next(key, value)) {
    bool more = true;
    if (key == "BeingBasicPrompt") {
      more = PaletteSection(next, "EndBasicPrompt", {&BasicFunctions});
    } else if (key == "BeingHomePrompt") {
      // The Home section translates both the Home and Tarvin palettes.
      more = PaletteSection(next, "EndHomePrompt", {&HomeFunctions, &TarvinFunctions});
    } else if (key == "BeingExpertPrompt") {
      more = PaletteSection(next, "EndExpertPrompt", {&ExpertFunctions});
    } else if (key == "BeingMarkerPrompt") {
      more = PaletteSection(next, "EndMarkerPrompt", {&MarkerFunctions});
    } else if (key == "BeingDialog") {
      // The dialog section is read and thrown away.
      more = ReadUntil(next, "EndDialog", [](const AnsiString&, const AnsiString&) {});
    } else if (key == "BeingPrompt") {
      more = GeneralMessagesSection(next, targets);
    } else if (key == "BeginButtonHints") {
      more = ReadUntil(next, "EndButtonHints", [&](const AnsiString& name, const AnsiString& hint) {
        targets.SetHint(name, hint);
      });
    } else if (key == "BeginMenu") {
      // The end line itself is handed to the menus too, as every line before it.
      AnsiString k;
      AnsiString v;
      more = false;
      // Ends at EndMenu; if the lines run out first, more stays false and reading stops.
      while (next(k, v)) {
        targets.SetMenuCaption(k, v);
        if (k == "EndMenu") {
          more = true;
          break;
        }
      }
    } else if (key == "StartForm") {
      // The form's name is the value of the StartForm line.
      TranlateForm form{value, {}};
      more = ReadUntil(next, "EndForm", [&](const AnsiString& name, const AnsiString& text) {
        form.Labels.push_back({name, text});
      });
      // A section cut off by the end of the file still translates what it holds.
      TranslationTable.push_back(std::move(form));
    }
    if (!more) return;
  }
}

AnsiString LanguageFilePath() {
  return PathInFolder(ProgramParentPath("Vestrel 7_5", ""), "trans.lan");
}

void ReadLanguageFileAt(const AnsiString& path, LanguageTargets& targets) {
  if (!PathIsFile(path)) return;
  // The unique_ptr closes the file on every path out of this function.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenFile(path, "r"), &std::fclose);
  if (!file) return;
  ReadLanguageSections(
      [&](AnsiString& key, AnsiString& value) { return ReadLanguageLine(file.get(), key, value); },
      targets);
}
