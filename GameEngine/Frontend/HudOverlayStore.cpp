#include "GameEngine/Frontend/HudOverlayStore.h"

#include "GameEngine/Frontend/OgreHudOverlayStore.h"

#include <memory>

namespace VX
{
namespace Hud
{
namespace
{
IHudOverlayStore* gStore = nullptr;
}

void SetHudOverlayStore(IHudOverlayStore* store) { gStore = store; }

IHudOverlayStore& GetHudOverlayStore()
{
    if (!gStore)
    {
        static std::unique_ptr<IHudOverlayStore> engineStore;
        if (!engineStore)
            engineStore = std::make_unique<OgreHudOverlayStore>();
        gStore = engineStore.get();
    }
    return *gStore;
}
} // namespace Hud
} // namespace VX
