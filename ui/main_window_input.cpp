// The main window's handlers: the road from menus, buttons, keys and the pointer
// to the core.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QToolButton>

#include "ui/draw_area.h"
#include "ui/main_window.h"
#include "ui/tool_button_design.h"

void TForm1::StartFunction(const AnsiString&) {}
void TForm1::StartButton(QToolButton*) {}
void TForm1::AccelClick(char key) { FormKeyPress(key); }
void TForm1::FormKeyPress(char) {}
bool TForm1::FormKeyDown(int qtKey) { return qtKey == Qt::Key_PageUp || qtKey == Qt::Key_PageDown; }
void TForm1::DrawFrameMouseMove(QPoint) {}
void TForm1::DrawFrameMouseDown(Qt::MouseButton, QPoint) {}
void TForm1::DrawFrameClick() {}
void TForm1::FormMouseWheel(int) {}
void TForm1::PromptAtTopClick() {}
void TForm1::IdleTimer() {}
void TForm1::ButtonHandler(const ToolButtonDesign&) {}
void TForm1::MenuItemHandler(const AnsiString&) {}
void TForm1::showEvent(QShowEvent* event) { QMainWindow::showEvent(event); }
void TForm1::closeEvent(QCloseEvent* event) { QMainWindow::closeEvent(event); }
void TForm1::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }
