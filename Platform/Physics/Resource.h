#pragma once
// The physics layer's resource system: protocols serve archives, archives
// open resources by identifier. A resource identifier is the archive's
// identifier followed by the resource name, e.g. "ogre:Meshes/Cars/taxi_c1.nxs".
// Cooked meshes are read through it (MeshManager::Load).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VX
{
namespace Physics
{
class Archive;
class ResourceProtocol;

enum ResourceStatus
{
    RS_Open = 2,      // the data can be read
    RS_Unknown = 5,   // constructed, not opened yet
    RS_Failed = 7,    // the open failed; GetError says why
};

enum ResourceDirectionality
{
    RD_Read = 1,
    RD_Write = 2,
    RD_ReadWrite = 3,
};

class Resource
{
public:
    Resource(const std::string& identifier, Archive* archive) : identifier(identifier), archive(archive) {}
    virtual ~Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    const std::string& GetIdentifier() const { return identifier; }
    Archive* GetArchive() const { return archive; }

    virtual int GetStatus() const = 0;
    virtual int GetDirectionality() const = 0;
    virtual int GetAccess() const = 0;
    virtual std::size_t GetSize() const = 0;
    virtual bool Seek(std::size_t position) = 0;
    virtual bool SeekBeginning() = 0;
    virtual bool SeekEnd() = 0;
    virtual std::size_t At() const = 0;
    // Reads up to n bytes; returns how many were read (fewer at the end).
    virtual std::size_t ReadBytes(void* destination, std::size_t n) = 0;
    // Writes n bytes or throws; read-only resources always throw.
    virtual void WriteBytes(const void* source, std::size_t n) = 0;
    virtual void Flush() = 0;

    // Typed reads in the stored (little-endian) layout. Past the end the
    // missing bytes read as zero.
    bool ReadBool();
    char ReadChar();
    unsigned char ReadUChar();
    std::int16_t ReadShort();
    std::uint16_t ReadUShort();
    std::int32_t ReadInt();
    std::uint32_t ReadUInt();
    std::int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    void ReadCharArray(char* out, std::size_t count) { ReadArray(out, count); }
    void ReadUCharArray(unsigned char* out, std::size_t count) { ReadArray(out, count); }
    void ReadShortArray(std::int16_t* out, std::size_t count) { ReadArray(out, count); }
    void ReadUShortArray(std::uint16_t* out, std::size_t count) { ReadArray(out, count); }
    void ReadIntArray(std::int32_t* out, std::size_t count) { ReadArray(out, count); }
    void ReadUIntArray(std::uint32_t* out, std::size_t count) { ReadArray(out, count); }
    void ReadFloatArray(float* out, std::size_t count) { ReadArray(out, count); }
    void ReadDoubleArray(double* out, std::size_t count) { ReadArray(out, count); }

    // Typed writes; each goes through WriteBytes.
    void WriteBool(bool v) { unsigned char c = v ? 1 : 0; WriteBytes(&c, 1); }
    void WriteChar(char v) { WriteBytes(&v, 1); }
    void WriteUChar(unsigned char v) { WriteBytes(&v, 1); }
    void WriteShort(std::int16_t v) { WriteBytes(&v, 2); }
    void WriteUShort(std::uint16_t v) { WriteBytes(&v, 2); }
    void WriteInt(std::int32_t v) { WriteBytes(&v, 4); }
    void WriteUInt(std::uint32_t v) { WriteBytes(&v, 4); }
    void WriteLong(std::int64_t v) { WriteBytes(&v, 8); }
    void WriteFloat(float v) { WriteBytes(&v, 4); }
    void WriteDouble(double v) { WriteBytes(&v, 8); }
    void WriteFloatArray(const float* v, std::size_t count) { WriteBytes(v, count * sizeof(float)); }
    void WriteUIntArray(const std::uint32_t* v, std::size_t count) { WriteBytes(v, count * 4); }

private:
    template <typename T> void ReadArray(T* out, std::size_t count);
    std::string identifier;
    Archive* archive;
};

class Archive
{
public:
    Archive(const std::string& name, const std::string& identifier, ResourceProtocol* protocol)
        : name(name), identifier(identifier), protocol(protocol) {}
    virtual ~Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const std::string& GetName() const { return name; }
    const std::string& GetIdentifier() const { return identifier; }
    ResourceProtocol* GetProtocol() const { return protocol; }

    // identifier = the full resource identifier (archive identifier + name).
    virtual Resource* OpenResource(const std::string& identifier) = 0;
    // Deletes the resource, listed or not.
    virtual void CloseResource(Resource* resource) = 0;

private:
    std::string name, identifier;
    ResourceProtocol* protocol;
};

class ResourceProtocol
{
public:
    virtual ~ResourceProtocol() = default;
    virtual Archive* OpenArchive(const std::string& name, const std::string& identifier) = 0;
    virtual void CloseArchive(Archive* archive) = 0;
    virtual std::string GetProtocol() const = 0;
    virtual unsigned GetProtocolHash() const = 0;
    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    virtual void Initialise() = 0;

    // h = 5381; h = h * 33 + c for each character, wrapping.
    static unsigned Hash(const std::string& text);
};

// A resource over bytes in memory, readable and writable (tests, tools).
class MemoryResource : public Resource
{
public:
    explicit MemoryResource(std::vector<unsigned char> bytes = {}, const std::string& identifier = "memory:");
    int GetStatus() const override { return RS_Open; }
    int GetDirectionality() const override { return RD_ReadWrite; }
    int GetAccess() const override { return 0; }
    std::size_t GetSize() const override { return bytes.size(); }
    bool Seek(std::size_t position) override;
    bool SeekBeginning() override { position = 0; return true; }
    bool SeekEnd() override { position = bytes.size(); return true; }
    std::size_t At() const override { return position; }
    std::size_t ReadBytes(void* destination, std::size_t n) override;
    void WriteBytes(const void* source, std::size_t n) override;
    void Flush() override {}
    const std::vector<unsigned char>& GetBytes() const { return bytes; }

private:
    std::vector<unsigned char> bytes;
    std::size_t position = 0;
};

// The one registry of protocols and open archives.
class ResourceSystem
{
public:
    static ResourceSystem& Get();

    // Takes ownership; a protocol of the same name is replaced.
    void AddProtocol(ResourceProtocol* protocol);
    ResourceProtocol* GetProtocol(const std::string& name) const;
    // Opens an archive of the protocol named by the identifier's text before
    // ":" (e.g. "ogre:"); throws the engine's item-not-found exception when
    // no such protocol is registered.
    Archive* OpenArchive(const std::string& name, const std::string& identifier);
    Archive* GetArchive(const std::string& name) const;
    // Opens a resource by full identifier. Never null: a resource that cannot
    // be opened comes back with status RS_Failed (see GetLastError).
    Resource* Open(const std::string& identifier);
    void Close(Resource* resource);
    const std::string& GetLastError() const { return lastError; }
    // Closes every archive and drops every protocol.
    void Shutdown();

private:
    ResourceSystem() = default;
    ~ResourceSystem();
    std::map<std::string, std::unique_ptr<ResourceProtocol>> protocols;
    std::vector<Archive*> archives;
    std::string lastError;
};
} // namespace Physics
} // namespace VX
