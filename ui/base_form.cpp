/*
 * Gives every form a unique run-time name, translates its controls' texts from TranslationTable,
 * and restores and saves its window and panel layout in the settings store under "Display_" keys.
 * The constructor registers the name in a process-wide set and the destructor frees it.
 * FinishDesign records the designed size, translates, restores the layout and marks the form as
 * designed; only a designed form saves its layout on destruction. Translation looks up entries by
 * the name with its numbered suffix cut off, while layout keys use the full suffixed name.
 */
#include "ui/base_form.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>

#include "foundation/regular_exp.h"
#include "foundation/settings_store.h"
#include "ui/components.h"
#include "ui/qt_text.h"
#include "ui/translation_table.h"

namespace {

// Names of the forms that exist now, for the numbered suffix of a second one.
std::set<AnsiString>& LiveFormNames() {
  static std::set<AnsiString> names;
  return names;
}

AnsiString UniqueFormName(const AnsiString& name) {
  AnsiString unique = name;
  // If "ListDialog" is live, the next form gets "ListDialog_1" and the one after that
  // "ListDialog_2". Once the first form is destroyed, its plain name is free again.
  for (int n = 1; LiveFormNames().count(unique); ++n) unique = name + "_" + std::to_string(n);
  LiveFormNames().insert(unique);
  return unique;
}

AnsiString NameOf(const QObject* object) { return object->objectName().toStdString(); }

// The caption of a control whose class shows one text.
void SetCaption(QObject* object, const AnsiString& kind, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
    group->setTitle(text);
  } else if (kind == "TTabSheet") {
    auto* page = qobject_cast<QWidget*>(object);
    for (QWidget* up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget()) {
      if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
        const int index = tabs->indexOf(page);
        if (index >= 0) tabs->setTabText(index, text);
        break;
      }
    }
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    widget->setWindowTitle(text);  // a panel's caption is not shown
  }
}

// The classes whose caption is set only by a key equal to the component's own name; they never
// take item lines.
bool IsCaptionClass(const AnsiString& kind) {
  static const char* const kCaptionClasses[] = {"TStaticText", "TCheckBox", "TLabel",
                                                "TRadioButton", "TButton",  "TBitBtn",
                                                "TSpeedButton", "TGroupBox", "TPanel",
                                                "TTabSheet"};
  for (const char* c : kCaptionClasses)
    if (kind == c) return true;
  return false;
}

}  // namespace

int ReadDisplaySetting(const AnsiString& key, int defaultValue) {
  // Without a settings store the default is used, so layout falls back to the designed geometry.
  if (!ProgramSettings) return defaultValue;
  try {
    // A number beyond the range of int (a settings file edited by hand) is held to it.
    const double value = std::trunc(ProgramSettings->ReadFloat("Display_" + key, defaultValue));
    // The number is read as a float so that hand-edited values can be held in range: -3.7 becomes
    // -3, and 1e12 becomes INT_MAX.
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN),
                                       static_cast<double>(INT_MAX)));
  } catch (const SettingsNumberError&) {
    // A damaged layout value must not keep a form from opening.
    return defaultValue;
  }
}

void WriteDisplaySetting(const AnsiString& key, int value) {
  WriteProgramNumber("Display_" + key, value);
}

TBaseForm::TBaseForm(QWidget* form, const AnsiString& name)
    : form_(form), name_(UniqueFormName(name)) {
  form_->setObjectName(QString::fromStdString(name_));
}

TBaseForm::~TBaseForm() {
  // A form that never reached FinishDesign stores nothing, so it cannot overwrite the saved
  // layout.
  if (designed_) SaveFormLayout();
  LiveFormNames().erase(name_);
}

void TBaseForm::FinishDesign() {
  // The size is recorded before RestoreLayout changes it, so these stay the designed values.
  DesignHeight = form_->height();
  DesignWidth = form_->width();
  LocalizeForm();
  designed_ = true;
}

void TBaseForm::LocalizeForm() {
  LocalizeTexts();
  RestoreLayout();
}

void TBaseForm::LocalizeTexts() {
  AnsiString formName = name_;
  // Translation entries are keyed by the designed name, so "ListDialog_1" uses the entries of
  // "ListDialog".
  RegularExp suffixed("(.*)_.*");
  suffixed.Match(name_);
  if (suffixed.Matched) formName = suffixed.Group(1);

  // Setting a text can make a control replace parts of its own (a list's items,
  // a group's buttons): a part gone since is passed over, never read.
  std::vector<QPointer<QObject>> components;
  // Each QPointer becomes null if its object is deleted while texts are being set; the loop below
  // skips those entries.
  for (QObject* component : form_->findChildren<QObject*>()) components.emplace_back(component);
  std::set<AnsiString> names;
  // Component names are collected once, before any text is set, for the item-line rule below.
  for (const QObject* component : components) names.insert(NameOf(component));
  // listName and counter persist across labels and entries, so item lines continue the list named
  // most recently.
  AnsiString listName;  // the list control whose item lines follow
  int counter = 0;
  for (const TranlateForm& entry : TranslationTable) {
    if (entry.FormName != formName) continue;
    // Radio items are counted from 0 afresh for each table entry, and again whenever a group's
    // title key is met.
    int nextRadioItem = 0;
    for (const LabelType& pair : entry.Labels) {
      const QString text = ToQt(pair.Text);
      if (pair.Key == "FormCaption") {
        form_->setWindowTitle(text);
        continue;
      }
      for (QObject* component : components) {
        if (component == nullptr) continue;
        // After the list "Memo" is named, a key "Memo3" that is not a component's name is compared
        // as "Memo" and becomes the memo's next line. If a component "Memo1" exists, the key
        // "Memo1" keeps its own name.
        AnsiString compared = pair.Key;
        // An item line names its list; a key that is itself a component's name
        // ("Memo1" after the list "Memo") is that component's own line.
        if (!listName.empty() && pair.Key.find(listName) != AnsiString::npos &&
            (pair.Key == listName || names.count(pair.Key) == 0))
          compared = listName;
        const AnsiString name = NameOf(component);
        if (name != compared) continue;
        const AnsiString kind = ComponentClass(component);
        if (IsCaptionClass(kind)) {
          if (name == pair.Key) SetCaption(component, kind, text);
        } else if (kind == "TMenuItem") {
          if (auto* action = qobject_cast<QAction*>(component)) action->setText(text);
          if (auto* menu = qobject_cast<QMenu*>(component)) menu->setTitle(text);
        } else if (kind == "TRadioGroup") {
          auto* group = static_cast<RadioGroup*>(component);
          // The title key starts the group's item count. Keys "Radio0", "Radio1" and so on then
          // set the items in order; a key out of order matches nothing, and items past ItemCount
          // are counted but not set.
          if (name == pair.Key && name != listName) {
            group->setTitle(text);
            listName = name;
            nextRadioItem = 0;
          }
          if (name + std::to_string(nextRadioItem) == pair.Key) {
            if (nextRadioItem < group->ItemCount()) group->SetItemText(nextRadioItem, text);
            ++nextRadioItem;
          }
        } else if (kind == "TComboBox" || kind == "TTabControl" || kind == "TMemo") {
          // The first key naming a list only makes it current, resets counter and clears a memo,
          // so its designed lines are replaced rather than added to. Each following item line goes
          // to position counter.
          if (name != listName) {
            listName = name;
            counter = 0;
            if (auto* memo = qobject_cast<QPlainTextEdit*>(component)) memo->clear();
            continue;
          }
          if (auto* combo = qobject_cast<QComboBox*>(component)) {
            // Combo and tab items are renamed only where they already exist; surplus lines are
            // counted and dropped.
            if (counter < combo->count()) combo->setItemText(counter, text);
          } else if (auto* tabs = qobject_cast<QTabBar*>(component)) {
            if (counter < tabs->count()) tabs->setTabText(counter, text);
          } else if (auto* memo = qobject_cast<QPlainTextEdit*>(component)) {
            memo->appendPlainText(text);
          }
          ++counter;
        }
      }
    }
  }
}

void TBaseForm::RestoreLayout() {
  // Each saved value falls back to the current geometry, so with nothing stored the form keeps its
  // place and size.
  const int left = ReadDisplaySetting(name_ + "Left", form_->x());
  const int top = ReadDisplaySetting(name_ + "Top", form_->y());
  const int width = ReadDisplaySetting(name_ + "Width", form_->width());
  const int height = ReadDisplaySetting(name_ + "Height", form_->height());
  // The form is moved or resized only when a value differs from the current geometry.
  if (left != form_->x() || top != form_->y()) form_->move(left, top);
  if (width != form_->width() || height != form_->height()) form_->resize(width, height);

  for (QObject* component : form_->findChildren<QObject*>()) {
    const AnsiString kind = ComponentClass(component);
    const AnsiString key = name_ + NameOf(component);
    if (kind == "TPaintBox") {
      auto* box = static_cast<PaintBox*>(component);
      // A paint box's Align is stored as a plain number under the form name plus the component
      // name plus "Align".
      box->Align = ReadDisplaySetting(key + "Align", box->Align);
    } else if (kind == "TPanel") {
      auto* panel = static_cast<Panel*>(component);
      panel->SetPanelHeight(ReadDisplaySetting(key + "Height", panel->PanelHeight()));
      panel->SetPanelWidth(ReadDisplaySetting(key + "Width", panel->PanelWidth()));
    }
  }
}

void TBaseForm::SaveFormLayout() {
  const Qt::WindowStates state = form_->windowState();
  // Position and size are written only in the normal state, so a maximised or minimised form keeps
  // its last normal geometry stored. Panels and paint boxes are written in every state.
  if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    WriteDisplaySetting(name_ + "Left", form_->x());
    WriteDisplaySetting(name_ + "Top", form_->y());
    WriteDisplaySetting(name_ + "Width", form_->width());
    WriteDisplaySetting(name_ + "Height", form_->height());
  }
  for (QObject* component : form_->findChildren<QObject*>()) {
    const AnsiString kind = ComponentClass(component);
    const AnsiString key = name_ + NameOf(component);
    if (kind == "TPanel") {
      const auto* panel = static_cast<Panel*>(component);
      WriteDisplaySetting(key + "Height", panel->PanelHeight());
      WriteDisplaySetting(key + "Width", panel->PanelWidth());
    } else if (kind == "TPaintBox") {
      WriteDisplaySetting(key + "Align", static_cast<PaintBox*>(component)->Align);
    }
  }
}
