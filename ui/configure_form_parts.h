#pragma once
// The small builders and helpers the configuration form's files share: named
// controls (the form base and the text dump know a control by its name), the
// Advanced-view tag, and number texts.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

#include "core/system_abstract.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "ui/qt_text.h"

namespace configure {

// Controls shown only in the Advanced view carry this property set to 1.
inline constexpr const char* kTagProperty = "tag";

template <class Widget>
Widget* Named(Widget* widget, const char* name, bool advanced = false) {
  widget->setObjectName(name);
  if (advanced) widget->setProperty(kTagProperty, 1);
  return widget;
}

inline QLabel* NewLabel(QWidget* parent, const char* name, const char* text, bool advanced = false) {
  return Named(new QLabel(text, parent), name, advanced);
}

inline QCheckBox* NewCheck(QWidget* parent, const char* name, const char* text, bool advanced = false) {
  return Named(new QCheckBox(text, parent), name, advanced);
}

inline QLineEdit* NewEdit(QWidget* parent, const char* name, bool advanced = false) {
  return Named(new QLineEdit(parent), name, advanced);
}

inline QGroupBox* NewGroup(QWidget* parent, const char* name, const char* title, bool advanced = false) {
  return Named(new QGroupBox(title, parent), name, advanced);
}

// A number as the edits show it: the shortest decimal text, '.' as separator.
inline QString NumberText(double value) { return ToQt(GeneralNumberText(value)); }

// An edit's text read as the program reads typed numbers.
inline double EditNumber(const QLineEdit* edit) { return TextToNumber(FromQt(edit->text())); }

inline SystemAbstract* System() { return SystemObject; }

}  // namespace configure
