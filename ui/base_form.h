#pragma once
// TBaseForm: the base of the main window and of every dialog form.
//
// While a form exists, pointer input to the drawing is stopped: it holds a
// counted guard, so forms closed in any order leave MouseEventsStopped set exactly
// while one is open. The main window gives its guard up (ReleaseMouseGuard). Once the derived form has built its controls
// it calls FinishDesign: the designed size is kept, the form's texts are
// translated from TranslationTable and its saved layout is restored from the
// settings store; the destructor saves the layout again.
//
// A form derives from its Qt class first and from TBaseForm second, so that the
// Qt form and its controls still exist while ~TBaseForm saves their layout:
//   class TABOUT : public QDialog, public TBaseForm { ... };
//
// The form's Name is its objectName. A second live form of the same name gets a
// suffix "_1", "_2" ...: it takes the first form's translations but keeps its
// layout under its own keys.
#include <QString>

#include <optional>

#include "core/mouse_guard.h"
#include "platform/ansi_string.h"

class QWidget;

class TBaseForm {
 public:
  // `form` is the derived form itself, `name` its designed Name.
  TBaseForm(QWidget* form, const AnsiString& name);
  virtual ~TBaseForm();
  TBaseForm(const TBaseForm&) = delete;
  TBaseForm& operator=(const TBaseForm&) = delete;

  // The run-time Name (the designed one, or with a numbered suffix).
  const AnsiString& FormName() const { return name_; }

  int DesignHeight = 0;  // Height as designed, before the saved layout
  int DesignWidth = 0;   // Width as designed

 protected:
  // Called by the derived constructor once its controls exist.
  void FinishDesign();
  // The form stops pointer input no longer (the main window, which takes it).
  void ReleaseMouseGuard() { guard_.reset(); }

 private:
  void LocalizeForm();
  void LocalizeTexts();
  void RestoreLayout();
  void SaveFormLayout();

  QWidget* form_;
  AnsiString name_;
  bool designed_ = false;
  // Pointer input to the drawing stops while the form holds it.
  std::optional<StopMouseEvent> guard_{std::in_place};
};

// The number stored under "Display_" + key, truncated toward zero and held to
// the range of int; the default when it is absent, unreadable, or when no
// settings store exists.
int ReadDisplaySetting(const AnsiString& key, int defaultValue);
// Stores the number under "Display_" + key (nothing without a settings store).
void WriteDisplaySetting(const AnsiString& key, int value);
