// The settings screen's components and their button actions.
#include "credits/debug_controller.h"
#include "credits/license.h"
#include "credits/settings.h"
#include "platform/component_registry.h"

// Adds the License, Settings and DebugController components to the registry and ties each button's
// action name to the member function it runs. In each group the type is added before its actions.
// The names are plain strings that the compiler does not check against the methods, so renaming a
// method leaves its string as it was.
void RegisterCreditsComponents(ComponentRegistry& reg) {
  using L = License;
  reg.Add<L>();
  reg.Action<L>("Gosetting", &L::Gosetting);
  reg.Action<L>("OpenLicense", &L::OpenLicense);
  reg.Action<L>("CloseLicense", &L::CloseLicense);
  reg.Action<L>("OpenLicenseText", &L::OpenLicenseText);
  reg.Action<L>("CloseLicenseText", &L::CloseLicenseText);
  reg.Action<L>("LinkDraw", &L::LinkDraw);
  reg.Action<L>("OpenJF20", &L::OpenJF20);
  reg.Action<L>("OpenJF68", &L::OpenJF68);
  reg.Action<L>("OpenPixel", &L::OpenPixel);
  reg.Action<L>("OpenZembly", &L::OpenZembly);
  reg.Action<L>("OpenKoka", &L::OpenKoka);
  reg.Action<L>("OpenLetterSpacing", &L::OpenLetterSpacing);
  reg.Action<L>("OpenCSV", &L::OpenCSV);
  // Takes a string, the operation name of a work, and so also serves entries without a method of
  // their own, such as "OpenAyu".
  reg.Action<L>("OpenWork", &L::OpenWork);

  using S = Settings;
  reg.Add<S>();
  reg.Action<S>("VolumeUp", &S::VolumeUp);
  reg.Action<S>("VolumeDown", &S::VolumeDown);
  reg.Action<S>("ToggleMute", &S::ToggleMute);
  reg.Action<S>("ToggleFullScreen", &S::ToggleFullScreen);
  // Takes the reset code as an int; AskReset ignores anything outside 1 to 4.
  reg.Action<S>("AskReset", &S::AskReset);
  reg.Action<S>("ResetOK", &S::ResetOK);
  reg.Action<S>("ResetCancel", &S::ResetCancel);
  reg.Action<S>("Draw", &S::Draw);

  using D = DebugController;
  reg.Add<D>();
  reg.Action<D>("DebugButtonOpen", &D::DebugButtonOpen);
  reg.Action<D>("DebugButtonClose", &D::DebugButtonClose);
  reg.Action<D>("DebugMoney", &D::DebugMoney);
  reg.Action<D>("DebugKarma", &D::DebugKarma);
  reg.Action<D>("DebugExp", &D::DebugExp);
  reg.Action<D>("DebugBeforeSunday", &D::DebugBeforeSunday);
  reg.Action<D>("DebugDay29", &D::DebugDay29);
  reg.Action<D>("DebugLibraryAllOpen", &D::DebugLibraryAllOpen);
}
