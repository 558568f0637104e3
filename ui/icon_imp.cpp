#include "ui/icon_imp.h"

#include <QToolButton>
#include <QVariant>

#include "ui/qt_text.h"

void IconImp::Show() { button_->setProperty("hide", false); }
bool IconImp::IsHidden() { return button_->property("hide").toBool(); }
bool IconImp::IsEnabled() { return button_->isEnabled(); }
void IconImp::SetVisible(bool visible) { button_->setVisible(visible); }
int IconImp::Width() { return button_->width(); }
int IconImp::Height() { return button_->height(); }
void IconImp::SetLeft(int left) { button_->move(left, button_->y()); }
void IconImp::SetTop(int top) { button_->move(button_->x(), top); }
char IconImp::AccelKey() { return static_cast<char>(button_->property("accelKey").toInt()); }
int IconImp::SortOrder() { return button_->property("sortOrder").toInt(); }
AnsiString IconImp::CommandName() { return FromQt(button_->property("command").toString()); }
