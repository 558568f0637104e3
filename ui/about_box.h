#pragma once
// TABOUT: the About box, which names the version and build of the running
// program. Shown modally by the dialog service.
#include <QDialog>

#include "ui/base_form.h"

class QLabel;
class QPushButton;
class VersionBlock;

class TABOUT : public QDialog, public TBaseForm {
 public:
  explicit TABOUT(QWidget* owner = nullptr);

  QLabel* TitleLabel = nullptr;
  QLabel* VersionLabel = nullptr;
  QLabel* BuildLabel = nullptr;
  QLabel* DateLabel = nullptr;
  QPushButton* AboutOkButton = nullptr;

  // Fills the labels from a version block: the major version, "Build %s"
  // (translated) with the rest of the file version, and the build date. A block
  // without a file version leaves the version and build labels as designed.
  void FillLabels(const VersionBlock& block);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool filled_ = false;
};

// The translated format with its first "%s" replaced by the text; any other '%'
// of the format stays as it is, so a translation cannot ask for more arguments.
AnsiString FillTextFormat(const AnsiString& format, const AnsiString& text);
