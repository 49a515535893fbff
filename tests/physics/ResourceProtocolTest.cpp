/*
 * Reads a small file through the "ogre" resource protocol and checks that access is read-only and
 * that the archive tracks what is open. A nine-byte file is written into the Ogre test folder
 * first, then the usual physics scene is set up, and the tests open the file by a name with the
 * protocol in front. A resource that fails to open is still an object and has to be closed like a
 * good one.
 */
#include "GameEngine/Physics/VXPhysicsResource.h"
#include "OgreTestRoot.h"
#include "PhysicsTestScene.h"

#include <OgreException.h>

using namespace VX::Physics;

class OgreProtocolTest : public PhysicsSceneTest
{
protected:
    void SetUp() override
    {
        OgreTestRoot::Get().Write("Meshes/Cars/taxi_c1.nxs", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9));
        PhysicsSceneTest::SetUp();
    }
};

TEST_F(OgreProtocolTest, ServesEngineResourcesReadOnly)
{
    ResourceSystem& system = ResourceSystem::Get();
    ResourceProtocol* protocol = system.GetProtocol("ogre");
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(protocol->GetProtocol(), "ogre");
    // For "ogre" the value runs 177684, 5863675, 193501389 and 6385545938, which wraps at 32 bits
    // to 2090578642.
    EXPECT_EQ(protocol->GetProtocolHash(), 2090578642u);  // h = h * 33 + c from 5381
    EXPECT_TRUE(protocol->CanRead());
    EXPECT_FALSE(protocol->CanWrite());

    Resource* r = system.Open("ogre:Meshes/Cars/taxi_c1.nxs");
    ASSERT_EQ(r->GetStatus(), RS_Open);
    EXPECT_EQ(r->GetDirectionality(), RD_Read);
    EXPECT_EQ(r->GetAccess(), 0);
    EXPECT_EQ(r->GetSize(), 9u);
    EXPECT_EQ(r->ReadUChar(), 1u);
    // Reads move on without alignment and take the lowest byte first: bytes 02 03 make 0x0302, and
    // 04 to 07 make 0x07060504.
    EXPECT_EQ(r->ReadUShort(), 0x0302u);
    EXPECT_EQ(r->ReadUInt(), 0x07060504u);
    EXPECT_TRUE(r->SeekBeginning());
    unsigned char bytes[4];
    r->ReadUCharArray(bytes, 4);
    EXPECT_EQ(bytes[3], 4u);
    EXPECT_TRUE(r->SeekEnd());
    EXPECT_EQ(r->At(), 9u);

    // Every write fails the same way.
    std::vector<std::function<void()>> writes = {
        [&] { r->WriteBytes("x", 1); }, [&] { r->WriteBool(true); }, [&] { r->WriteChar('c'); },
        [&] { r->WriteUShort(1); },      [&] { r->WriteInt(1); },     [&] { r->WriteFloat(1); },
        [&] { r->WriteDouble(1); },      [&] { r->WriteLong(1); },
    };
    for (auto& write : writes)
    {
        try
        {
            write();
            // Reached only if nothing was thrown; without it a silent write would pass.
            ADD_FAILURE() << "a write went through";
        }
        catch (const Ogre::Exception& e)
        {
            EXPECT_NE(dynamic_cast<const Ogre::UnimplementedException*>(&e), nullptr);
            EXPECT_EQ(e.getDescription(), "Cannot write to read only file system");
            EXPECT_EQ(e.getSource(), "VXPhysicsResource::write*");
        }
    }
    // Fetched before Close, since r must not be used afterwards.
    auto* archive = static_cast<VX::PhysicsArchive*>(r->GetArchive());
    EXPECT_EQ(archive->GetOpenResources().size(), 1u);
    system.Close(r);
    EXPECT_TRUE(archive->GetOpenResources().empty());
}

TEST_F(OgreProtocolTest, MissingResourceFailsAndUnlistedCloseStillDeletes)
{
    ResourceSystem& system = ResourceSystem::Get();
    Resource* r = system.Open("ogre:Meshes/Cars/nothing_c1.nxs");
    EXPECT_EQ(r->GetStatus(), RS_Failed);
    EXPECT_NE(system.GetLastError().find("nothing_c1.nxs"), std::string::npos);
    system.Close(r);

    Archive* archive = system.GetArchive("ogre");
    ASSERT_NE(archive, nullptr);
    // Built directly instead of through Open, so the archive's list doesn't hold it.
    auto* stray = new VX::PhysicsResource("ogre:Meshes/Cars/taxi_c1.nxs", archive);
    archive->CloseResource(stray);  // not listed: deleted all the same (the sanitizer build sees a leak otherwise)
    EXPECT_TRUE(static_cast<VX::PhysicsArchive*>(archive)->GetOpenResources().empty());
}
