#pragma once
// VesButton: a tool button of the icon pane, the widget over the core's button
// record TVesButton. The record's fields are the truth (command, macro, pages,
// sort order, hide flag); the widget shows them. Its picture is the file named
// by GlyphFile when that loads, else the button's built-in picture, else (a button
// without one) a plain glyph labelled with the button's short name.
#include <QToolButton>

#include "core/ves_button.h"

class VesButton : public QToolButton, public TVesButton {
 public:
  // name: the component name; label: the short text of the plain glyph.
  VesButton(QWidget* parent, const AnsiString& name, const AnsiString& label);

  // The plain glyph's text.
  const AnsiString& Label() const { return label_; }
  // The button shows its built-in picture (not the user's, nor a plain glyph).
  bool ShowsBuiltInPicture() const { return builtIn_; }
  // Puts the built-in picture (or the plain glyph) back.
  void ShowBuiltInPicture();

 protected:
  // Loads the picture into the button; false, the picture unchanged, when the file
  // is not a picture Qt can read.
  bool LoadGlyph(const AnsiString& file) override;

 private:
  AnsiString label_;
  bool builtIn_ = false;
};

// The button behind a tool-button widget, or null for any other widget.
inline VesButton* AsVesButton(QObject* object) { return dynamic_cast<VesButton*>(object); }

// The short label of a button's plain glyph: the name without "Button"; a name
// longer than four characters is cut to its capitals when it has two or more,
// else to its first four characters ("PolyButton" "Poly", "SeamAllowanceButton"
// "SA", "OffsetButton" "Offs").
AnsiString GlyphLabel(const AnsiString& buttonName);

// Edge of a tool button, in pixels.
inline constexpr int kToolButtonSize = 28;
