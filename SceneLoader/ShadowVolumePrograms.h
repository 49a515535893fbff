#pragma once

namespace OgreMax
{
// OGRE 1.12 wants its shadow volume programs for any shadow technique; they
// ship with the engine's media, not ours. Loads them once when missing.
void EnsureShadowVolumePrograms();
} // namespace OgreMax
