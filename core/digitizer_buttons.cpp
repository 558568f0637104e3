// The digitizer buttons of the system object: sixteen bindings of the puck's
// buttons, kept under "DigitFunc<n>" (text) and "DigitMode<n>" (mode) with n in
// decimal (button 10 is "DigitFunc10", though the dialog shows it as "A"), and the
// action a released button takes.
#include <string>

#include "core/dialog_abs.h"
#include "core/mouse_guard.h"
#include "core/system_abstract.h"
#include "platform/text_conversion.h"

namespace {

AnsiString TextKey(int n) { return "DigitFunc" + std::to_string(n); }
AnsiString ModeKey(int n) { return "DigitMode" + std::to_string(n); }

}  // namespace

void SystemAbstract::LoadDigitizerButtons() {
  for (int n = 0; n < kDigitButtonCount; ++n) {
    DigitButtonStruct& button = DigitButtons[static_cast<std::size_t>(n)];
    button.Text = ReadTextSetting(TextKey(n), "");
    // A mode that is no number (a hand-edited file) binds nothing: mode 0 with an
    // empty text does nothing.
    double mode = 0.0;
    try {
      mode = ReadNumberSetting(ModeKey(n), 0.0, false);
    } catch (const ConversionError&) {
      mode = 0.0;
    }
    button.Mode = mode >= -4.0 && mode <= 4.0 ? static_cast<int>(mode) : -1;
  }
}

void SystemAbstract::SaveDigitizerButtons() {
  for (int n = 0; n < kDigitButtonCount; ++n) {
    const DigitButtonStruct& button = DigitButtons[static_cast<std::size_t>(n)];
    WriteTextSetting(TextKey(n), button.Text);
    WriteNumberSetting(ModeKey(n), button.Mode);
  }
}

void SystemAbstract::OnDigitizerButton(int n) {
  if (MouseEventsStopped) return;
  if (n < 0 || n >= kDigitButtonCount) return;
  const DigitButtonStruct button = DigitButtons[static_cast<std::size_t>(n)];
  switch (button.Mode) {
    case dbPolyMenuItem: {
      TFunction* running = CurrentCommand();
      if (running != nullptr && running == FindCommand("POLY")) RunPolyMenuItem(button.Text);
      break;
    }
    case dbCommand:
      if (CurrentCommand() == nullptr) RunCommand(button.Text, false);
      break;
    case dbMouseButton:
      if (button.Text == "Left Button" || button.Text == Translate("Left Button")) {
        OnMouseClick();
      } else if (button.Text == "Right Button" || button.Text == Translate("Right Button")) {
        OnEscape();
        OnMouseMove(0.0, 0.0);
      } else if (DialogService != nullptr) {
        DialogService->Inform("Problem Translating Digitizer Mouse Button Settings", "Vestrel");
      }
      break;
    case dbHotKeyItem:
      RunHotKeyMenuItem(button.Text);
      break;
    default:
      break;
  }
}
