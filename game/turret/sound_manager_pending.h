#pragma once

#include <string_view>

namespace game {

// TEMPORARY: the sound manager (volumes, mute, pooled effect sources) is not built yet.
// Turret code plays its clips through this one call; it does nothing until the sound manager
// exists, and then forwards to its Play.
inline void PlaySoundEffect(std::string_view /*clip*/) {}

}  // namespace game
