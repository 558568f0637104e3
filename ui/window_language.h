#pragma once
// The main window as the language file's target: its general messages, the hints
// of its tool buttons, combo boxes and labels, and its menus.
#include "ui/language_file.h"

class TForm1;

class WindowLanguageTargets : public LanguageTargets {
 public:
  explicit WindowLanguageTargets(TForm1* window) : window_(window) {}
  TFunction* GeneralMessages() override;
  void SetHint(const AnsiString& name, const AnsiString& hint) override;
  void SetMenuCaption(const AnsiString& name, const AnsiString& caption) override;

 private:
  TForm1* window_;
};
