/*
 * Builds the icon pane's tool-button widgets and chooses their pictures. The constructor names the
 * widget after its component and picks a picture at once: the built-in picture if there is one,
 * with a number badge for user buttons, otherwise a drawn plain glyph. A picture file that loads
 * replaces either one and clears the built-in flag, and GlyphLabel derives the glyph's short text
 * from the name's capitals.
 */
#include "ui/ves_button_widget.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <cctype>

#include "ui/qt_text.h"
#include "ui/tool_button_pictures.h"

namespace {

// A raised face with the label in its middle.
QPixmap PlainGlyph(const AnsiString& label, int edge) {
  QPixmap pixmap(edge, edge);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QColor(64, 64, 96));
  painter.setBrush(QColor(236, 238, 248));
  painter.drawRoundedRect(QRectF(0.5, 0.5, edge - 1, edge - 1), 3, 3);
  QFont font("DejaVu Sans");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(label.size() <= 2 ? 11 : label.size() == 3 ? 9 : 8);
  font.setBold(label.size() < 4);  // four letters fill the face already
  painter.setFont(font);
  painter.setPen(QColor(16, 16, 64));
  painter.drawText(QRect(0, 0, edge, edge), Qt::AlignCenter, ToQt(label));
  return pixmap;
}

// The digits that end the text, or "".
AnsiString TrailingDigits(const AnsiString& text) {
  std::size_t start = text.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
  return text.substr(start);
}

}  // namespace

AnsiString GlyphLabel(const AnsiString& buttonName) {
  AnsiString name = buttonName;
  const AnsiString suffix = "Button";
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  if (name.size() <= 4) return name;
  AnsiString capitals;
  for (char c : name)
    if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))
      capitals += c;
  // Capitals and digits are counted together, so "QuickPackDown" gives "QPD", and longer runs are
  // cut to four characters.
  if (capitals.size() >= 2) return capitals.substr(0, 4);
  return name.substr(0, 4);
}

VesButton::VesButton(QWidget* parent, const AnsiString& name, const AnsiString& label)
    : QToolButton(parent), label_(label) {
  Name = name;
  setObjectName(ToQt(name));
  // Tags the widget with the same class name that WindowLanguageTargets::SetHint compares against
  // when it decides that a widget is a tool button.
  setProperty("componentClass", "TVesButton");
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(kToolButtonSize, kToolButtonSize);
  // The icon is 4 pixels smaller than the button, which gives 24 for the 28-pixel button, the same
  // edge that ShowBuiltInPicture renders at.
  setIconSize(QSize(kToolButtonSize - 4, kToolButtonSize - 4));
  setAutoRaise(false);
  setText(ToQt(label_));
  // The picture is chosen during construction, so the button has an icon before any glyph file is
  // loaded.
  ShowBuiltInPicture();
}

void VesButton::ShowBuiltInPicture() {
  const int edge = kToolButtonSize - 4;
  AnsiString badge;
  // Only user buttons get a badge; the label's trailing digits are tried first, and the name's
  // trailing digits are the fallback.
  if (PictureStem(Name) == "user") {
    badge = TrailingDigits(label_);
    if (badge.empty()) badge = TrailingDigits(Name);
  }
  const QPixmap picture = BuiltInButtonPicture(Name, edge, badge);
  builtIn_ = !picture.isNull();
  setIcon(builtIn_ ? picture : PlainGlyph(label_, edge));
}

bool VesButton::LoadGlyph(const AnsiString& file) {
  QPixmap picture;
  // The icon changes only when the record accepts the file and Qt can also read it as a picture.
  if (!TVesButton::LoadGlyph(file) || !picture.load(ToQt(file))) return false;
  setIcon(picture);
  // Clearing the flag makes ShowsBuiltInPicture answer false until ShowBuiltInPicture is called
  // again.
  builtIn_ = false;
  return true;
}
