/*
 * Builds a fixed-size dialog with four centred labels and an OK button, and fills in the version,
 * build and date labels the first time the dialog is shown. The constructor stacks the labels
 * between two stretches and calls FinishDesign last, so that translation reaches labels that
 * already exist. showEvent runs FillLabels only once, guarded by filled_. That guard matters
 * because FillLabels appends to the date label's current text, so a second run would add the date
 * again.
 */
#include "ui/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/translate.h"
#include "ui/version_block.h"

namespace {

constexpr int kClientWidth = 258;
constexpr int kClientHeight = 356;

QLabel* CentredLabel(QWidget* owner, const char* name, const char* text) {
  auto* label = new QLabel(text, owner);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  // Every label gets a fixed 24-pixel row; the title label later enlarges its font and overrides
  // this with 40.
  label->setFixedHeight(24);
  return label;
}

}  // namespace

TABOUT::TABOUT(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      TBaseForm(this, "ABOUT") {
  setWindowTitle("About Vestrel");
  setFixedSize(kClientWidth, kClientHeight);
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  TitleLabel = CentredLabel(this, "TitleLabel", "Vestrel");
  QFont bold = TitleLabel->font();
  bold.setBold(true);
  // The title's font is 1.6 times the default point size, so a 9-point default becomes 14.4
  // points.
  bold.setPointSizeF(bold.pointSizeF() * 1.6);
  TitleLabel->setFont(bold);
  TitleLabel->setFixedHeight(40);
  VersionLabel = CentredLabel(this, "VersionLabel", "Version");
  BuildLabel = CentredLabel(this, "BuildLabel", "Build");
  DateLabel = CentredLabel(this, "DateLabel", "Created");
  for (QLabel* label : {TitleLabel, VersionLabel, BuildLabel, DateLabel}) column->addWidget(label);
  column->addStretch(1);
  AboutOkButton = new QPushButton("OK", this);
  AboutOkButton->setObjectName("AboutOkButton");
  AboutOkButton->setDefault(true);
  column->addWidget(AboutOkButton, 0, Qt::AlignHCenter);
  // Closes the dialog with the Accepted result.
  connect(AboutOkButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  FinishDesign();
}

void TABOUT::showEvent(QShowEvent* event) {
  if (!filled_) {
    FillLabels(ProgramVersionBlock());
    filled_ = true;
  }
  QDialog::showEvent(event);
}

void TABOUT::FillLabels(const VersionBlock& block) {
  // Appends a blank and the build date to whatever text the label holds now, designed or
  // translated, so "Created" becomes "Created " followed by the date.
  DateLabel->setText(DateLabel->text() + " " + ProgramBuildDate());
  const auto version = block.QueryString("FileVersion");
  if (!version) return;
  // For a file version of "5.2.113" the dot is at index 1, the version label shows "5" and the
  // build part is "2.113". With no dot, substr up to npos takes the whole string and the build
  // part is empty.
  const auto dot = version->find('.');
  VersionLabel->setText(ToQt(version->substr(0, dot)));
  const AnsiString build = dot == AnsiString::npos ? AnsiString() : version->substr(dot + 1);
  BuildLabel->setText(ToQt(FillTextFormat(Translate("Build %s"), build)));
}

AnsiString FillTextFormat(const AnsiString& format, const AnsiString& text) {
  AnsiString filled = format;
  // Only the first "%s" is replaced; a format without one comes back unchanged and the text is
  // dropped.
  const auto at = filled.find("%s");
  if (at != AnsiString::npos) filled.replace(at, 2, text);
  return filled;
}
