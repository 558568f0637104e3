#pragma once
// TInsertForm: chooses what the Insert command places: a symbol, a named object or
// a named group, each previewed before it is chosen. On OK the record names the
// choice, holds its objects (not owned) and the preview's origin as their offset.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "ui/base_form.h"

class AbstractGraphics;
class InsertDataType;
class ObjectClass;
class QListWidget;
class QPushButton;
class QTabBar;
class PaintBox;

class TInsertForm : public QDialog, public TBaseForm {
 public:
  // `data` may be null (the form built for the text dump).
  TInsertForm(QWidget* owner, InsertDataType* data);
  ~TInsertForm() override;

  QTabBar* Tab = nullptr;
  QListWidget* List = nullptr;
  PaintBox* PaintBox1 = nullptr;  // component name "PaintBox"
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  std::unique_ptr<AbstractGraphics> Preview;
  InsertDataType* Data = nullptr;
  int SymbolIndex = 0;
  int ObjectIndex = 0;
  int GroupIndex = 0;
  bool SavedVertices = false;

  void TabChange();
  void ListClick();
  void PaintBoxPaint();
  void OkButtonClick();
  // The objects the preview shows now.
  const std::vector<ObjectClass*>& Collected() const { return collected_; }

  // The renderer the preview draws with on a paint box; the screen renderer when
  // the program has one, else one that only keeps the view.
  static std::function<std::unique_ptr<AbstractGraphics>(QWidget* paintBox)> MakePreviewGraphics;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitPreview();
  std::vector<ObjectClass*> collected_;
};
