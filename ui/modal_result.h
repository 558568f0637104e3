#pragma once
// The modal results the program's forms end with. OK and Cancel are Qt's own
// (Esc and the window's close box give Cancel); the others are the form-specific
// ends that callers tell apart.
#include <QDialog>

inline constexpr int mrCancel = QDialog::Rejected;  // Cancel, Esc, the close box
inline constexpr int mrOk = QDialog::Accepted;
inline constexpr int mrCustomColor = 3;  // the colour form's "Select Custom Color..."
inline constexpr int mrLayerColor = 4;   // the colour form's "Use Layer Color"
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
