/*
 * Implements typed reads over byte resources, a resource held in memory, and the registry that
 * turns identifiers into open resources. Typed reads go through the virtual ReadBytes, and bytes
 * the source could not deliver count as zero. The registry owns its protocols and archives: a
 * protocol must be added before one of its archives can be opened, and Open then picks an archive
 * by identifier prefix. A failed Open returns an unreadable object and stores an error text, so
 * callers check the status rather than test for null.
 */
#include "Platform/Physics/Resource.h"

#include <OgreException.h>

#include <cstring>

namespace VX
{
namespace Physics
{
namespace
{
// What ResourceSystem::Open hands back when the archive could not open the
// resource: readable as an empty resource, status RS_Failed.
class FailedResource : public Resource
{
public:
    // The null archive makes ResourceSystem::Close delete this object directly, as no archive has
    // it on its books.
    explicit FailedResource(const std::string& identifier) : Resource(identifier, nullptr) {}
    int GetStatus() const override { return RS_Failed; }
    int GetDirectionality() const override { return RD_Read; }
    int GetAccess() const override { return 0; }
    std::size_t GetSize() const override { return 0; }
    bool Seek(std::size_t) override { return false; }
    bool SeekBeginning() override { return false; }
    bool SeekEnd() override { return false; }
    std::size_t At() const override { return 0; }
    std::size_t ReadBytes(void*, std::size_t) override { return 0; }
    void WriteBytes(const void*, std::size_t) override
    {
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Resource " + GetIdentifier() + " is not open",
                    "VX::Physics::Resource::WriteBytes");
    }
    void Flush() override {}
};

template <typename T> T ReadValue(Resource& r)
{
    T value{};
    // The zeroed buffer covers a short read: with only the bytes 01 02 left, a 32-bit read gives
    // 0x0201. The value alone does not tell a stored zero from missing data.
    unsigned char bytes[sizeof(T)] = {};
    r.ReadBytes(bytes, sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}
} // namespace

template <typename T> void Resource::ReadArray(T* out, std::size_t count)
{
    std::size_t want = count * sizeof(T);
    std::size_t got = ReadBytes(out, want);
    // Clearing starts at the first byte not read, which may lie inside an element: 3 floats want
    // 12 bytes, so with 10 left the last 2 bytes of the third float become zero.
    if (got < want)
        std::memset(reinterpret_cast<unsigned char*>(out) + got, 0, want - got);
}

bool Resource::ReadBool() { return ReadValue<unsigned char>(*this) != 0; }
char Resource::ReadChar() { return ReadValue<char>(*this); }
unsigned char Resource::ReadUChar() { return ReadValue<unsigned char>(*this); }
std::int16_t Resource::ReadShort() { return ReadValue<std::int16_t>(*this); }
std::uint16_t Resource::ReadUShort() { return ReadValue<std::uint16_t>(*this); }
std::int32_t Resource::ReadInt() { return ReadValue<std::int32_t>(*this); }
std::uint32_t Resource::ReadUInt() { return ReadValue<std::uint32_t>(*this); }
std::int64_t Resource::ReadLong() { return ReadValue<std::int64_t>(*this); }
float Resource::ReadFloat() { return ReadValue<float>(*this); }
double Resource::ReadDouble() { return ReadValue<double>(*this); }

// The template body is visible only in this file, while the inline array readers in the header
// call it from elsewhere. A new element type needs its own line here or it will not link.
template void Resource::ReadArray<char>(char*, std::size_t);
template void Resource::ReadArray<unsigned char>(unsigned char*, std::size_t);
template void Resource::ReadArray<std::int16_t>(std::int16_t*, std::size_t);
template void Resource::ReadArray<std::uint16_t>(std::uint16_t*, std::size_t);
template void Resource::ReadArray<std::int32_t>(std::int32_t*, std::size_t);
template void Resource::ReadArray<std::uint32_t>(std::uint32_t*, std::size_t);
template void Resource::ReadArray<float>(float*, std::size_t);
template void Resource::ReadArray<double>(double*, std::size_t);

unsigned ResourceProtocol::Hash(const std::string& text)
{
    unsigned h = 5381;
    // Going through unsigned char makes bytes above 127 add 128 to 255 whether or not plain char
    // is signed. "a" gives 5381 * 33 + 97 = 177670.
    for (char c : text)
        h = h * 33u + unsigned(static_cast<unsigned char>(c));
    return h;
}

MemoryResource::MemoryResource(std::vector<unsigned char> b, const std::string& identifier)
    : Resource(identifier, nullptr), bytes(std::move(b))
{
}

bool MemoryResource::Seek(std::size_t p)
{
    // A seek past the end stops at the end and still reports success. Reads and writes rely on
    // position never exceeding the size.
    position = p < bytes.size() ? p : bytes.size();
    return true;
}

std::size_t MemoryResource::ReadBytes(void* destination, std::size_t n)
{
    // Cannot wrap below zero, because position is at most the size.
    std::size_t left = bytes.size() - position;
    std::size_t count = n < left ? n : left;
    if (count)
        std::memcpy(destination, bytes.data() + position, count);
    position += count;
    return count;
}

void MemoryResource::WriteBytes(const void* source, std::size_t n)
{
    // Overwrites in place and grows just for the part past the end: 4 bytes written at position 6
    // of 8 make the size 10.
    if (position + n > bytes.size())
        bytes.resize(position + n);
    if (n)
        std::memcpy(bytes.data() + position, source, n);
    position += n;
}

ResourceSystem& ResourceSystem::Get()
{
    static ResourceSystem system;
    return system;
}

ResourceSystem::~ResourceSystem() { Shutdown(); }

void ResourceSystem::AddProtocol(ResourceProtocol* protocol)
{
    if (!protocol)
        return;
    std::string name = protocol->GetProtocol();
    // Archives of a replaced protocol would point at a dead object.
    for (auto it = archives.begin(); it != archives.end();)
    {
        // The count test comes first because operator[] would insert an empty entry for a new
        // name.
        if (protocols.count(name) && (*it)->GetProtocol() == protocols[name].get())
        {
            (*it)->GetProtocol()->CloseArchive(*it);
            delete *it;
            it = archives.erase(it);
        }
        else
            ++it;
    }
    // Frees the replaced protocol, so its archives had to be closed above. Initialise runs after
    // registration and can already find the protocol by name.
    protocols[name].reset(protocol);
    protocol->Initialise();
}

ResourceProtocol* ResourceSystem::GetProtocol(const std::string& name) const
{
    auto it = protocols.find(name);
    return it == protocols.end() ? nullptr : it->second.get();
}

Archive* ResourceSystem::OpenArchive(const std::string& name, const std::string& identifier)
{
    // Without a colon, find gives npos and the whole identifier is taken as the protocol name.
    std::string protocolName = identifier.substr(0, identifier.find(':'));
    ResourceProtocol* protocol = GetProtocol(protocolName);
    if (!protocol)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "No physics resource protocol named " + protocolName,
                    "VX::Physics::ResourceSystem::OpenArchive");
    // An archive already open under this name is returned as it is, even when the identifier
    // differs.
    if (Archive* existing = GetArchive(name))
        return existing;
    Archive* archive = protocol->OpenArchive(name, identifier);
    archives.push_back(archive);
    return archive;
}

Archive* ResourceSystem::GetArchive(const std::string& name) const
{
    for (Archive* a : archives)
        if (a->GetName() == name)
            return a;
    return nullptr;
}

Resource* ResourceSystem::Open(const std::string& identifier)
{
    Archive* archive = nullptr;
    std::size_t best = 0;
    for (Archive* a : archives)
    {
        const std::string& prefix = a->GetIdentifier();
        // The longest matching prefix wins: "ogre:Meshes/" is preferred to "ogre:" for
        // "ogre:Meshes/a". Between equal prefixes the archive opened later is taken.
        if (prefix.size() >= best && identifier.compare(0, prefix.size(), prefix) == 0)
        {
            archive = a;
            best = prefix.size();
        }
    }
    if (!archive)
    {
        lastError = "No physics archive serves " + identifier;
        return new FailedResource(identifier);
    }
    // A null result and an exception end the same way, with lastError set and a FailedResource
    // returned; success clears the old error.
    try
    {
        Resource* r = archive->OpenResource(identifier);
        if (r)
        {
            lastError.clear();
            return r;
        }
        lastError = "Archive " + archive->GetName() + " could not open " + identifier;
    }
    catch (const Ogre::Exception& e)
    {
        lastError = e.getDescription();
    }
    catch (const std::exception& e)
    {
        lastError = e.what();
    }
    return new FailedResource(identifier);
}

void ResourceSystem::Close(Resource* resource)
{
    if (!resource)
        return;
    if (Archive* a = resource->GetArchive())
        a->CloseResource(resource);
    else
        delete resource;
}

void ResourceSystem::Shutdown()
{
    for (Archive* a : archives)
    {
        // Closing an archive calls its protocol, so the archives must go before the protocols.
        // Both containers end up empty, so the destructor's call after an explicit Shutdown finds
        // nothing to do.
        a->GetProtocol()->CloseArchive(a);
        delete a;
    }
    archives.clear();
    protocols.clear();
}
} // namespace Physics
} // namespace VX
