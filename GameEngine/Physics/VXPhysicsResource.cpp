/*
 * Serves physics resources as read-only streams from Ogre's resource groups. The protocol creates
 * an archive, the archive creates resources, and each resource opens its stream in its
 * constructor. The archive owns its resources until CloseResource or its own destructor deletes
 * them, so no pointer to one may be used after that.
 */
#include "GameEngine/Physics/VXPhysicsResource.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>

namespace VX
{
Physics::Archive* PhysicsResourceProtocol::OpenArchive(const std::string& name, const std::string& identifier)
{
    return new PhysicsArchive(name, identifier, this);
}

std::string PhysicsResource::ResourceName(const std::string& identifier)
{
    // Cuts at the first colon only: "ogre:a:b" becomes "a:b", and a name without a colon is used
    // whole.
    std::size_t colon = identifier.find(':');
    return colon == std::string::npos ? identifier : identifier.substr(colon + 1);
}

PhysicsResource::PhysicsResource(const std::string& identifier, Physics::Archive* archive)
    : Resource(identifier, archive)
{
    // If this throws, the object is never finished and so never enters the archive's list.
    stream = Ogre::ResourceGroupManager::getSingleton().openResource(ResourceName(identifier), Ogre::RGN_DEFAULT,
                                                                     nullptr, true);
    status = Physics::RS_Open;
}

std::size_t PhysicsResource::GetSize() const { return stream ? stream->size() : 0; }

bool PhysicsResource::Seek(std::size_t position)
{
    // Clamped to the end: in a stream of 100 bytes, Seek(150) stops at 100 and still returns true.
    if (stream)
        stream->seek(std::min(position, stream->size()));
    return true;
}

bool PhysicsResource::SeekBeginning()
{
    if (stream)
        stream->seek(0);
    return true;
}

bool PhysicsResource::SeekEnd()
{
    if (stream)
        stream->seek(stream->size());
    return true;
}

std::size_t PhysicsResource::At() const { return stream ? stream->tell() : 0; }

std::size_t PhysicsResource::ReadBytes(void* destination, std::size_t n)
{
    return stream && n ? stream->read(destination, n) : 0;
}

void PhysicsResource::WriteBytes(const void*, std::size_t)
{
    Ogre::ExceptionFactory::throwException(Ogre::Exception::ERR_NOT_IMPLEMENTED, "Cannot write to read only file system",
                                           "VXPhysicsResource::write*", "GameEngine/Physics/VXPhysicsResource",
                                           __LINE__);
}

PhysicsArchive::~PhysicsArchive()
{
    for (PhysicsResource* r : resources)
        delete r;
}

Physics::Resource* PhysicsArchive::OpenResource(const std::string& identifier)
{
    auto* resource = new PhysicsResource(identifier, this);
    resources.push_back(resource);
    return resource;
}

void PhysicsArchive::CloseResource(Physics::Resource* resource)
{
    // The last entry fills the gap, so closing A in [A, B, C] leaves [C, B]; the order of opening
    // is not kept.
    auto it = std::find(resources.begin(), resources.end(), resource);
    if (it != resources.end())
    {
        *it = resources.back();
        resources.pop_back();
    }
    // Runs for an unlisted resource too, so a pointer may be closed only once; null does nothing.
    delete resource;
}
} // namespace VX
