/*
 * Routes named reads either to the platform's virtual input or to the current touch source,
 * depending on Mobile. Axes and buttons exist on both sides, while zoom, rotation and pan come
 * only from touch and are zero otherwise. The source is looked up on every call, so registering or
 * clearing it takes effect at the next read.
 */
#include "game/input/manager/InputWrapper.h"

#include "engine/input/VirtualInput.h"
#include "game/input/manager/MobileSource.h"

namespace DunorGame::InputSystem {

float InputWrapper::GetAxis(std::string_view name) {
    if (!Mobile) return engine::VirtualInput::GetAxis(name);
    const IMobileSource* m = IMobileSource::Current();
    return m ? m->ReadAxis(name) : 0.0f;
}

bool InputWrapper::GetButton(std::string_view name) {
    if (!Mobile) return engine::VirtualInput::GetButton(name);
    const IMobileSource* m = IMobileSource::Current();
    // Held, Down and Up share one virtual read; the enum value selects which state is asked for.
    return m && m->ReadButton(name, IMobileSource::ButtonRead::Held);
}

bool InputWrapper::GetButtonDown(std::string_view name) {
    if (!Mobile) return engine::VirtualInput::GetButtonDown(name);
    const IMobileSource* m = IMobileSource::Current();
    return m && m->ReadButton(name, IMobileSource::ButtonRead::Down);
}

bool InputWrapper::GetButtonUp(std::string_view name) {
    if (!Mobile) return engine::VirtualInput::GetButtonUp(name);
    const IMobileSource* m = IMobileSource::Current();
    return m && m->ReadButton(name, IMobileSource::ButtonRead::Up);
}

float InputWrapper::GetZoom(std::string_view name) {
    const IMobileSource* m = Mobile ? IMobileSource::Current() : nullptr;
    // Zero while the source reports panning, so a two-finger drag does not also zoom.
    return m && !m->ReadPanning() ? m->ReadZoom(name) : 0.0f;
}

float InputWrapper::GetRotation(std::string_view name) {
    const IMobileSource* m = Mobile ? IMobileSource::Current() : nullptr;
    // Held back during a pan for the same reason as zoom.
    return m && !m->ReadPanning() ? m->ReadRotation(name) : 0.0f;
}

engine::Vector2 InputWrapper::GetPan(std::string_view name) {
    const IMobileSource* m = Mobile ? IMobileSource::Current() : nullptr;
    return m ? m->ReadPan(name) : engine::Vector2{};
}

}  // namespace DunorGame::InputSystem
