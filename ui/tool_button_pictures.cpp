// The tool buttons' built-in pictures: file stems and rendering.
#include "ui/tool_button_pictures.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <cctype>

#include "ui/qt_text.h"

namespace {

// The buttons made from the settings and the designed spare buttons: a prefix and
// a number.
bool IsUserButtonName(const AnsiString& name) {
  for (std::string_view prefix : {"TestButton", "UserButton"}) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool digits = true;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
      digits = digits && std::isdigit(static_cast<unsigned char>(name[i]));
    if (digits) return true;
  }
  return false;
}

}  // namespace

AnsiString PictureStem(const AnsiString& buttonName) {
  if (IsUserButtonName(buttonName)) return "user";
  AnsiString name = buttonName;
  const AnsiString suffix = "Button";
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  AnsiString stem;
  const auto upper = [&name](std::size_t i) {
    return i < name.size() && std::isupper(static_cast<unsigned char>(name[i]));
  };
  const auto lower = [&name](std::size_t i) {
    return i < name.size() && (std::islower(static_cast<unsigned char>(name[i])) ||
                               std::isdigit(static_cast<unsigned char>(name[i])));
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A word starts at a capital after a small letter, and at the last capital of a
    // run of capitals that a small letter follows ("CCWButton" stays one word).
    if (i > 0 && upper(i) && (lower(i - 1) || (upper(i - 1) && lower(i + 1)))) stem += '_';
    stem += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  }
  return stem;
}

QPixmap BuiltInButtonPicture(const AnsiString& buttonName, int edge, const AnsiString& badge) {
  const std::string_view svg = BuiltInPictureSvg(PictureStem(buttonName));
  if (svg.empty() || edge <= 0) return {};
  QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  if (!renderer.isValid()) return {};
  const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  QPixmap pixmap(QSize(edge, edge) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  renderer.render(&painter, QRectF(0, 0, edge, edge));
  if (!badge.empty()) {
    const QString number = ToQt(badge);
    QFont font("DejaVu Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(std::max(6, edge * 9 / 24));
    painter.setFont(font);
    const QRectF box(edge * 0.35, edge * 0.55, edge * 0.65, edge * 0.45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRoundedRect(painter.boundingRect(box, Qt::AlignRight | Qt::AlignBottom, number), 2, 2);
    painter.setPen(QColor(0xc8, 0x37, 0x2d));
    painter.drawText(box, Qt::AlignRight | Qt::AlignBottom, number);
  }
  return pixmap;
}
