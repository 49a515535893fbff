#include "GameEngine/VXResourceLoadingListener.h"

#include "GameEngine/VXMultiArchive.h"
#include "GameEngine/VXPatternFileSystemArchive.h"

#include <OgreArchiveManager.h>
#include <OgreLogManager.h>
#include <OgreResource.h>

namespace VX
{
Ogre::DataStreamPtr ResourceLoadingListener::resourceLoading(const Ogre::String&, const Ogre::String&,
                                                             Ogre::Resource*)
{
    return Ogre::DataStreamPtr();
}

void ResourceLoadingListener::resourceStreamOpened(const Ogre::String&, const Ogre::String&, Ogre::Resource*,
                                                   Ogre::DataStreamPtr&)
{
}

bool ResourceLoadingListener::resourceCollision(Ogre::Resource*, Ogre::ResourceManager*)
{
    // The collision is not resolved here: the engine then raises its
    // duplicate-item error naming the resource. OGRE 1.12 reads false as
    // "keep the first" and hands the caller of create a null resource.
    return true;
}

namespace
{
ResourceLoadingListener g_listener;
BackwardMultiArchiveFactory g_multiFactory;
PatternFileSystemArchiveFactory g_patternFactory;
} // namespace

void InstallResourceLoadingListener()
{
    Ogre::ResourceGroupManager::getSingleton().setLoadingListener(&g_listener);
}

void RemoveResourceLoadingListener()
{
    if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
        if (groups->getLoadingListener() == &g_listener)
            groups->setLoadingListener(nullptr);
}

void RegisterArchiveFactories()
{
    Ogre::ArchiveManager& manager = Ogre::ArchiveManager::getSingleton();
    manager.addArchiveFactory(&g_multiFactory);
    manager.addArchiveFactory(&g_patternFactory);
}

void UnregisterArchiveFactories()
{
    // The archive manager keeps plain pointers to the factories and needs
    // them until it unloads its archives; ours are static and outlive it,
    // so there is nothing to take back.
}
} // namespace VX
