/*
 * Keeps lights in a shared registry between enabling and disabling, and lists those of them that
 * are active at the time of asking.
 */
#include "engine/render/Light.h"

#include "engine/render/detail/Registry.h"

namespace engine {

std::vector<Light*> Light::AllLights() {
    std::vector<Light*> out;
    for (Light* l : render_detail::GetRegistry().lights.Items())
        if (l->IsActiveAndEnabled()) out.push_back(l);
    return out;
}

void Light::OnEnable() { render_detail::GetRegistry().lights.Add(this); }

void Light::OnDisable() { render_detail::GetRegistry().lights.Remove(this); }

}  // namespace engine
