#pragma once

#include <string>
#include <string_view>

namespace engine {

// Hardware: the keyboard, mouse and gamepad come first; on-screen controls still count (a
// registered axis wins when its magnitude is larger, a virtual button adds to the hardware one) so
// that they work with a mouse. Touch: registered virtual axes and buttons replace the hardware ones
// of the same name (see VirtualInput). The default is Touch on a device with a touch screen.
enum class ActiveInputMethod { Hardware = 0, Touch = 1 };

// Named axes and buttons that on-screen controls write, read through the same names as the
// hardware ones.
//
// - An axis or button nobody registered falls through to the hardware one of the same name.
// - A registered axis that is tied to hardware reads whichever of the virtual and the hardware
//   value has the larger magnitude; an untied one reads its virtual value only.
// - Registering a name again counts a reference: panels that share "Horizontal" each register and
//   unregister it, and the axis goes away with the last unregistration. The value is shared.
// - A virtual button pressed during frame N reads "down" for the whole of frame N+1 (its fixed steps
//   and its updates), as hardware edges do for the frame that samples them; "held" is true at once.
//   A press made by an input script at the start of frame N reads "down" in frame N itself.
class VirtualInput {
  public:
    static void SetActiveInputMethod(ActiveInputMethod method);
    static ActiveInputMethod GetActiveInputMethod();

    static void RegisterAxis(std::string_view name, bool tiedToHardware = false);
    static void UnregisterAxis(std::string_view name);
    static bool AxisExists(std::string_view name);
    // Ignored (with a warning once per name) for an axis that is not registered.
    static void SetAxis(std::string_view name, float value);
    static void SetAxisPositive(std::string_view name) { SetAxis(name, 1); }
    static void SetAxisNegative(std::string_view name) { SetAxis(name, -1); }
    static void SetAxisZero(std::string_view name) { SetAxis(name, 0); }
    static float VirtualAxisValue(std::string_view name);

    static void RegisterButton(std::string_view name);
    static void UnregisterButton(std::string_view name);
    static bool ButtonExists(std::string_view name);
    // Register the button on first use.
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);

    static float GetAxis(std::string_view name, bool raw = false);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name, true); }
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // Forgets every virtual axis and button.
    static void Clear();
};

}  // namespace engine
