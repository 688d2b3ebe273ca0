#pragma once

namespace DunorGame {

// Registers the component types of the ads subsystem that live outside the core.
void RegisterAdsTypes();

}  // namespace DunorGame
