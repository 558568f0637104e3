// manual_writer: makes the quick-start manual's PDF from its text source at build
// time, so that the shipped manual always matches the text kept with the code.
//
//   manual_writer <source.txt> <manual.pdf> [<first-page.png>]
//
// The source is UTF-8 text in a small markup, one block per line:
//   "# title"     the manual's title (first line)
//   "## heading"  a section heading
//   "- item"      a bullet item (consecutive items form one list)
//   other text    a paragraph; blank lines are ignored.
// The PDF is written to a temporary file beside the target and renamed over it,
// so that a failed run never leaves half a manual. The optional PNG shows the
// first page, for checking the layout by eye.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>
#include <cstdio>

namespace {

QString HtmlOf(const QStringList& lines, QString& title) {
  QString html = "<html><body style=\"font-family: 'DejaVu Sans'; font-size: 10.5pt;\">";
  bool inList = false;
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    const bool item = line.startsWith("- ");
    if (inList && !item) {
      html += "</ul>";
      inList = false;
    }
    if (line.startsWith("## ")) {
      html += "<h2 style=\"color: #1b3f73;\">" + line.mid(3).toHtmlEscaped() + "</h2>";
    } else if (line.startsWith("# ")) {
      title = line.mid(2);
      html += "<h1 style=\"color: #1b3f73;\">" + title.toHtmlEscaped() + "</h1>";
    } else if (item) {
      if (!inList) html += "<ul>";
      inList = true;
      html += "<li>" + line.mid(2).toHtmlEscaped() + "</li>";
    } else {
      html += "<p>" + line.toHtmlEscaped() + "</p>";
    }
  }
  if (inList) html += "</ul>";
  return html + "</body></html>";
}

int Fail(const char* what, const QString& path) {
  std::fprintf(stderr, "manual_writer: %s %s\n", what, qPrintable(path));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: manual_writer <source.txt> <manual.pdf> [<first-page.png>]\n");
    return 2;
  }
  // Text layout needs fonts but no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString target = QString::fromLocal8Bit(argv[2]);

  QFile in(source);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return Fail("cannot read", source);
  QTextStream stream(&in);
  stream.setEncoding(QStringConverter::Utf8);
  QString title;
  const QString html = HtmlOf(stream.readAll().split('\n'), title);
  if (title.isEmpty()) return Fail("no '# title' line in", source);

  QTextDocument document;
  document.setHtml(html);
  document.setMetaInformation(QTextDocument::DocumentTitle, title);

  const QString temporary = target + ".part";
  {
    QPdfWriter writer(temporary);
    writer.setTitle(title);
    writer.setCreator("Vestrel");
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    document.print(&writer);
  }
  QFile::remove(target);
  if (!QFile::rename(temporary, target)) {
    QFile::remove(temporary);
    return Fail("cannot write", target);
  }

  if (argc == 4) {
    // The first page at 96 dots per inch: Letter minus the margins.
    QImage page(816, 1056, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const double margin = 20 / 25.4 * 96;
    painter.translate(margin, margin);
    QTextDocument shown;
    shown.setHtml(html);
    shown.setPageSize(QSizeF(816 - 2 * margin, 1056 - 2 * margin));
    shown.drawContents(&painter, QRectF(0, 0, 816 - 2 * margin, 1056 - 2 * margin));
    painter.end();
    if (!page.save(QString::fromLocal8Bit(argv[3]))) return Fail("cannot write", QString::fromLocal8Bit(argv[3]));
  }
  return 0;
}
