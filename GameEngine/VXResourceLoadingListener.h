#pragma once
// The resource group manager's loading listener, and the start-up calls
// that install it and the game's archive factories.
#include <OgreResourceGroupManager.h>

namespace VX
{
class ResourceLoadingListener : public Ogre::ResourceLoadingListener
{
public:
    // Empty: the engine loads the resource as usual.
    Ogre::DataStreamPtr resourceLoading(const Ogre::String& name, const Ogre::String& group,
                                        Ogre::Resource* resource) override;
    void resourceStreamOpened(const Ogre::String& name, const Ogre::String& group, Ogre::Resource* resource,
                              Ogre::DataStreamPtr& dataStream) override;
    // A second resource of a name already taken is dropped and the first
    // one kept, so a duplicate definition in the content does not stop the
    // game.
    bool resourceCollision(Ogre::Resource* resource, Ogre::ResourceManager* resourceManager) override;
};

void InstallResourceLoadingListener();
void RemoveResourceLoadingListener();
// "Multi" and "PatternFileSystem"; call after the engine root exists and
// before the resource locations are added.
void RegisterArchiveFactories();
void UnregisterArchiveFactories();
} // namespace VX
