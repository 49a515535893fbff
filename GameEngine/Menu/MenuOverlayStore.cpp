/*
 * Keeps the one installed overlay store behind a file-local pointer and turns failed lookups,
 * including use before a store is set, into Ogre's item-not-found exception.
 */
#include "GameEngine/Menu/MenuOverlayStore.h"

#include <OgreException.h>

namespace VX
{
namespace Menu
{
namespace
{
// Not owned: whoever installs the store keeps it alive while it is set; passing null uninstalls
// it.
IMenuOverlayStore* gStore = nullptr;
}

void SetOverlayStore(IMenuOverlayStore* store) { gStore = store; }

bool HasOverlayStore() { return gStore != nullptr; }

IMenuOverlayStore& GetOverlayStore()
{
    if (!gStore)
        ThrowItemNotFound("No overlay store installed", "VX::Menu::GetOverlayStore");
    return *gStore;
}

IMenuElement& GetChildElement(const std::string& container, const std::string& child)
{
    for (IMenuElement* e : GetOverlayStore().GetElement(container).GetChildren())
        if (e->GetName() == child)
            return *e;
    ThrowItemNotFound("Could not find element " + child + " in " + container, "VX::Menu::GetChildElement");
}

void ThrowItemNotFound(const std::string& what, const std::string& source)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, what, source);
}
} // namespace Menu
} // namespace VX
