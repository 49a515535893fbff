#pragma once
// Limits on what scene and model files may ask for. Everything here comes
// from a data file, so it is checked before it sizes a list or names a file.
#include <string>

namespace OgreMax
{
constexpr int kMaxBoundingFaces = 1 << 16;
constexpr int kMaxBillboardPool = 1 << 16;
constexpr int kMaxPlaneSegments = 1024;
constexpr int kMaxTextureSize = 8192;
constexpr int kMaxShadowTextures = 16;
constexpr int kMaxInstanceBatches = 1024;

// The value when 0 <= value <= limit; otherwise an invalid-parameters error
// naming the field.
int CheckedCount(long long value, int limit, const std::string& field);

// Resource and file names from scene and model files stay inside the game's
// resource folders: no "..", no absolute path, no drive letter. Returns the
// name, or raises an invalid-parameters error naming the field.
const std::string& CheckResourceName(const std::string& name, const std::string& field);
} // namespace OgreMax
