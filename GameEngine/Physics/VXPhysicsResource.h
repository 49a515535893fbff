#pragma once
// The "ogre" physics resource protocol: physics resources named
// "ogre:" + resource name are read from the engine's default resource group,
// so cooked collision meshes live in the same archives as the rest of the
// content. Read-only: every write throws.
#include "Platform/Physics/Resource.h"

#include <OgreDataStream.h>

#include <vector>

namespace VX
{
class PhysicsArchive;

class PhysicsResourceProtocol : public Physics::ResourceProtocol
{
public:
    Physics::Archive* OpenArchive(const std::string& name, const std::string& identifier) override;
    void CloseArchive(Physics::Archive*) override {}
    std::string GetProtocol() const override { return "ogre"; }
    unsigned GetProtocolHash() const override { return Hash("ogre"); }
    bool CanRead() const override { return true; }
    bool CanWrite() const override { return false; }
    void Initialise() override {}
};

class PhysicsResource : public Physics::Resource
{
public:
    // Opens the engine resource at once (the part of the identifier after
    // "ogre:"); a missing one throws the engine's file-not-found exception.
    PhysicsResource(const std::string& identifier, Physics::Archive* archive);

    int GetStatus() const override { return status; }
    int GetDirectionality() const override { return Physics::RD_Read; }
    int GetAccess() const override { return 0; }
    std::size_t GetSize() const override;
    bool Seek(std::size_t position) override;
    bool SeekBeginning() override;
    bool SeekEnd() override;
    std::size_t At() const override;
    std::size_t ReadBytes(void* destination, std::size_t n) override;
    void WriteBytes(const void* source, std::size_t n) override;
    void Flush() override {}

    const Ogre::DataStreamPtr& GetStream() const { return stream; }
    // The engine resource name of a physics identifier ("ogre:a/b" -> "a/b").
    static std::string ResourceName(const std::string& identifier);

private:
    Ogre::DataStreamPtr stream;
    int status = Physics::RS_Unknown;
};

class PhysicsArchive : public Physics::Archive
{
public:
    PhysicsArchive(const std::string& name, const std::string& identifier, Physics::ResourceProtocol* protocol)
        : Archive(name, identifier, protocol) {}
    ~PhysicsArchive() override;

    Physics::Resource* OpenResource(const std::string& identifier) override;
    void CloseResource(Physics::Resource* resource) override;
    const std::vector<PhysicsResource*>& GetOpenResources() const { return resources; }

private:
    std::vector<PhysicsResource*> resources;
};
} // namespace VX
