/*
 * Checks how collision bodies are built from an XML entity description plus cooked mesh files, and
 * how bad input is reported. The fixture writes small cube meshes and the XML into the shared test
 * root, then creates a loader that reads them. The tests query the parsed descriptions, feed in
 * faulty XML, or place Ogre entities whose mesh name picks a description. That description names
 * the collision models whose shapes make up the body at the entity's node. The files have to exist
 * before the loader reads them, and the physics scene before a body is placed.
 */
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "OgreTestRoot.h"
#include "PhysicsTestScene.h"
#include "Platform/Physics/CookedMesh.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>

using namespace VX::Physics;

namespace
{
// Builds a cube of side 2 * half centred on the origin, tagged with the given mesh type, so the
// same geometry can serve as a triangle mesh or a convex.
MeshData Cube(int type, float half)
{
    MeshData d;
    d.type = type;
    // The bits of i choose the signs on x, y and z: i = 5 (binary 101) gives (half, -half, half).
    for (int i = 0; i < 8; ++i)
        d.vertices.emplace_back(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
    // Twelve triangles, two to a face, wound counterclockwise as seen from outside. They rely on
    // the vertex order above: 0, 2, 1 lies on the -z face and its normal points to -z.
    d.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return d;
}

// The entities cover different paths: house01 and house02 share one model, bench has two models
// and two parts, hydrant has odd flag spellings and an empty mass, ghost lists no models, cloth
// names a mesh of an unsupported type, and lost names a file that SetUp does not write.
const char* const kDescriptions = R"(<entities>
  <entity name="Meshes/City/house01" collidable="true" destroyable="false">
    <collisionModels><collisionModel name="Meshes/City/house01_c1.nxs"/></collisionModels>
    <particle name="talvor/smoke"/>
  </entity>
  <entity name="Meshes/City/house02" collidable="true" destroyable="false">
    <collisionModels><collisionModel name="Meshes/City/house01_c1.nxs"/></collisionModels>
  </entity>
  <entity name="Meshes/City/bench" collidable="true" destroyable="true" explodable="true">
    <collisionModels><collisionModel name="Meshes/City/bench_c1.nxs"/><collisionModel name="Meshes/City/bench_leg_c1.nxs"/></collisionModels>
    <parts><part name="Meshes/City/bench_part1"/><part name="Meshes/City/bench_part2"/></parts>
    <health value="40"/><antiramming value="-1"/>
  </entity>
  <entity name="Meshes/City/hydrant" collidable="True" destroyable="true" explodable="yes">
    <parts/><mass/>
  </entity>
  <entity name="Meshes/City/ghost" collidable="true" destroyable="false">
    <collisionModels/>
  </entity>
  <entity name="Meshes/City/cloth" collidable="true" destroyable="false">
    <collisionModels><collisionModel name="Meshes/City/cloth_c1.nxs"/></collisionModels>
  </entity>
  <entity name="Meshes/City/lost" collidable="true" destroyable="false">
    <collisionModels><collisionModel name="Meshes/City/nowhere_c1.nxs"/></collisionModels>
  </entity>
</entities>)";
} // namespace

// The loader is made anew for a test, while the Ogre root, its scene manager and the manual meshes
// outlive it. SetUp and Place therefore look for these before creating them.
class BodyLoaderTest : public PhysicsSceneTest
{
protected:
    void SetUp() override
    {
        OgreTestRoot& root = OgreTestRoot::Get();
        root.Write("Meshes/City/house01_c1.nxs", EncodeCookedMesh(Cube(MT_Triangle, 50)));
        root.Write("Meshes/City/bench_c1.nxs", EncodeCookedMesh(Cube(MT_Convex, 10)));
        root.Write("Meshes/City/bench_leg_c1.nxs", EncodeCookedMesh(Cube(MT_Convex, 2)));
        MeshData cloth = Cube(MT_Convex, 5);
        // The type is changed before encoding, so the file itself carries 3 and placing the cloth
        // fails on its mesh type, not on a missing file.
        cloth.type = 3;
        root.Write("Meshes/City/cloth_c1.nxs", EncodeCookedMesh(cloth));
        root.Write("Meshes/City/entities_description.xml", kDescriptions);
        PhysicsSceneTest::SetUp();
        loader.reset(new BodyLoader);
        loader->LoadDescriptions();
        // The root keeps this scene manager from earlier tests, and Ogre throws when a second one
        // is created under the same name.
        if (!root.Root().hasSceneManager("bodies"))
            root.Root().createSceneManager("DefaultSceneManager", "bodies");
        sceneManager = root.Root().getSceneManager("bodies");
    }
    void TearDown() override
    {
        // Destroys the entities and nodes made by Place but keeps the scene manager for the next
        // test.
        sceneManager->clearScene();
        loader.reset();
        PhysicsSceneTest::TearDown();
    }

    // An entity of the mesh name on a node at the position and scale.
    Ogre::Entity* Place(const std::string& mesh, const Ogre::Vector3& p, const Ogre::Vector3& scale)
    {
        // A manual mesh needs no .mesh file on disk, so createEntity can find it by name alone. It
        // stays registered after the test, and creating the same name again would throw.
        if (!Ogre::MeshManager::getSingleton().resourceExists(mesh))
        {
            Ogre::MeshPtr m = Ogre::MeshManager::getSingleton().createManual(mesh, Ogre::RGN_DEFAULT);
            // There is no geometry to derive bounds from, so they are set by hand. The collision
            // size does not depend on them: it comes from the .nxs model and the node's scale.
            m->_setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
        }
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(p);
        node->setScale(scale);
        Ogre::Entity* e = sceneManager->createEntity(mesh);
        node->attachObject(e);
        return e;
    }

    // Places an unscaled entity at the origin and returns the text of the exception, or an empty
    // string if nothing was thrown. The exception's class and source are checked here, so callers
    // compare just the text.
    std::string PlaceError(const std::string& mesh, int group)
    {
        try
        {
            loader->LoadAndPlaceBody(Place(mesh, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_SCALE), loader.get(), scene,
                                     group);
        }
        catch (const Ogre::Exception& e)
        {
            EXPECT_NE(dynamic_cast<const Ogre::FileNotFoundException*>(&e), nullptr);
            EXPECT_EQ(e.getSource(), "BodyLoader::LoadAndPlaceBody");
            return e.getDescription();
        }
        return "";
    }

    std::unique_ptr<BodyLoader> loader;
    Ogre::SceneManager* sceneManager = nullptr;
};

TEST_F(BodyLoaderTest, DescriptionsKeepTheirDefaults)
{
    EXPECT_EQ(gBodyLoader, loader.get());
    EXPECT_EQ(loader->GetDescriptionPath(), "Meshes/City/entities_description.xml");
    const EntityDescription* house = loader->FindDescription("Meshes/City/house01");
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->collidable);
    EXPECT_FALSE(house->destroyable);
    EXPECT_EQ(house->particle, "talvor/smoke");
    EXPECT_EQ(house->collisionModels, std::vector<std::string>{"Meshes/City/house01_c1.nxs"});
    EXPECT_TRUE(house->parts.empty());
    EXPECT_EQ(house->mass, 500.0f);  // not read for an entity that cannot break

    const EntityDescription* bench = loader->FindDescription("Meshes/City/bench");
    ASSERT_NE(bench, nullptr);
    EXPECT_TRUE(bench->explodable);
    EXPECT_EQ(bench->mass, 500.0f);  // no "mass" element
    EXPECT_EQ(bench->health, 40.0f);
    EXPECT_EQ(bench->antiramming, -1.0f);
    EXPECT_EQ(bench->parts.size(), 2u);

    // "True" and "yes" are not "true"; an empty "mass" is 0.
    const EntityDescription* hydrant = loader->FindDescription("Meshes/City/hydrant");
    ASSERT_NE(hydrant, nullptr);
    EXPECT_FALSE(hydrant->collidable);
    EXPECT_FALSE(hydrant->explodable);
    EXPECT_TRUE(hydrant->destroyable);
    EXPECT_EQ(hydrant->mass, 0.0f);
    // With no "health" element the value is 0, unlike mass, which is 500 when its element is
    // absent.
    EXPECT_EQ(hydrant->health, 0.0f);

    // A later entity of the same name replaces the first.
    loader->LoadDescriptionText(R"(<entities><entity name="Meshes/City/bench" collidable="false" destroyable="false"/></entities>)",
                                "more.xml");
    EXPECT_FALSE(loader->FindDescription("Meshes/City/bench")->collidable);
}

// Which fields are required depends on the flags: "collisionModels" is needed when collidable is
// true, "parts" when destroyable is true.
TEST_F(BodyLoaderTest, FaultyDescriptionFilesNameFileAndField)
{
    struct Case
    {
        const char* xml;
        const char* expected;
    };
    // A row should hold a single fault. The mass rows, for example, carry an empty "parts"
    // element, which is accepted, so that the mass is the one thing left to complain about.
    const Case cases[] = {
        {"<entities><entity collidable=\"true\" destroyable=\"false\"/></entities>", "an entity has no \"name\""},
        {"<entities><entity name=\"a\" destroyable=\"false\"/></entities>", "entity a has no \"collidable\""},
        {"<entities><entity name=\"a\" collidable=\"false\"/></entities>", "entity a has no \"destroyable\""},
        {"<entities><entity name=\"a\" collidable=\"true\" destroyable=\"false\"/></entities>",
         "entity a has no \"collisionModels\""},
        {"<entities><entity name=\"a\" collidable=\"false\" destroyable=\"true\"/></entities>",
         "entity a has no \"parts\""},
        {"<entities><entity name=\"a\" collidable=\"false\" destroyable=\"true\"><parts><part/></parts></entity></entities>",
         "a \"part\" of entity a has no \"name\""},
        {"<entities><entity name=\"a\" collidable=\"false\" destroyable=\"true\"><parts/><mass value=\"heavy\"/></entity></entities>",
         "\"mass\" value \"heavy\" is not a number"},
        {"<entities><entity name=\"a\" collidable=\"false\" destroyable=\"true\"><parts/><mass value=\"-5\"/></entity></entities>",
         "\"mass\" must not be negative"},
        {"<entities><entity name=\"a\" collidable=\"false\" destroyable=\"false\"><particle/></entity></entities>",
         "the \"particle\" of entity a has no \"name\""},
        {"<things/>", "the root element is not \"entities\""},
        {"<entities><entity", "XML error"},
    };
    for (const Case& c : cases)
    {
        try
        {
            loader->LoadDescriptionText(c.xml, "Meshes/City/broken.xml");
            // Reached when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.xml;
        }
        catch (const Ogre::Exception& e)
        {
            EXPECT_NE(e.getDescription().find("Meshes/City/broken.xml: "), std::string::npos) << e.getDescription();
            EXPECT_NE(e.getDescription().find(c.expected), std::string::npos) << e.getDescription();
        }
    }
    // The negative mass row has a valid name and flags, so "a" would be found here if entities
    // were stored before their fields had been checked.
    EXPECT_EQ(loader->FindDescription("a"), nullptr);  // a faulty file changes nothing
}

TEST_F(BodyLoaderTest, PlacesStaticAndDynamicBodiesAtTheEntity)
{
    // Several dots: only the part before the first one is the key.
    Ogre::Entity* house = Place("Meshes/City/house01.lod.mesh", Ogre::Vector3(100, 0, 50), Ogre::Vector3(2, 2, 2));
    // The last argument is the group, which also selects the material: 0 here, 2 for the segment
    // at the end.
    RigidBody* body = loader->LoadAndPlaceBody(house, loader.get(), scene, 0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetKind(), RBK_SceneGeometry);
    EXPECT_EQ(body->GetOwner(), nullptr);
    EXPECT_TRUE(body->GetGlobalPosition().positionEquals(Ogre::Vector3(100, 0, 50)));
    EXPECT_EQ(body->GetFirstShape()->GetType(), Shape::SHAPE_TriangleMesh);
    EXPECT_EQ(body->GetFirstShape()->GetMaterial(), scene->GetMaterial(0));
    // Scaled by the node: the 100-wide cube reaches x = 100 + 100.
    RaycastHit hit = scene->RaycastClosestShape(Ogre::Vector3(400, 0, 50), Ogre::Vector3(-1, 0, 0), ST_All, 1u, 500);
    ASSERT_TRUE(hit.hit);
    // Half size 50 times scale 2 is 100, added to the node's x of 100. Without the scale the ray
    // would hit at 150.
    EXPECT_NEAR(hit.point.x, 200.0f, 0.5f);

    Ogre::Entity* bench = Place("Meshes/City/bench.mesh", Ogre::Vector3(0, 300, 0), Ogre::Vector3::UNIT_SCALE);
    RigidBody* crate = loader->LoadAndPlaceBody(bench, loader.get(), scene, 1);
    // An ASSERT, because the cast on the next line is valid just for a Body. The bench's convex
    // models give a Body, where the house's triangle mesh gave scene geometry.
    ASSERT_EQ(crate->GetKind(), RBK_Body);
    EXPECT_EQ(static_cast<Body*>(crate)->GetMass(), 500.0f);
    EXPECT_EQ(crate->GetActorGroup(), 1);
    // One shape for each of the bench's two collision models; its two parts add none.
    EXPECT_EQ(crate->GetShapes().size(), 2u);
    for (Shape* s : crate->GetShapes())
    {
        EXPECT_EQ(s->GetGroup(), 1);
        EXPECT_EQ(s->GetType(), Shape::SHAPE_Convex);
    }

    // Without an entity: the world origin, and mass 1 for an unknown key.
    RigidBody* segment = loader->CreateBody({"Meshes/City/bench_c1.nxs"}, scene, loader.get(), "Meshes/City/segment",
                                            nullptr, 2);
    EXPECT_EQ(segment->GetGlobalPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(static_cast<Body*>(segment)->GetMass(), 1.0f);
    EXPECT_EQ(segment->GetFirstShape()->GetMaterial(), scene->GetMaterial(2));
}

TEST_F(BodyLoaderTest, EntitiesNamingOneModelShareItsMesh)
{
    // Empties the shared mesh manager before this test places a body, so the count below covers
    // just what is loaded here.
    MeshManager::Get().DestroyAll();
    RigidBody* a = loader->LoadAndPlaceBody(Place("Meshes/City/house01.mesh", Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_SCALE),
                                            loader.get(), scene, 0);
    RigidBody* b = loader->LoadAndPlaceBody(Place("Meshes/City/house02.mesh", Ogre::Vector3(500, 0, 0), Ogre::Vector3::UNIT_SCALE),
                                            loader.get(), scene, 0);
    Mesh* ma = static_cast<TriangleGeometry*>(a->GetFirstShape())->GetMesh();
    Mesh* mb = static_cast<TriangleGeometry*>(b->GetFirstShape())->GetMesh();
    EXPECT_EQ(ma, mb);
    // The name is the model's path behind an "ogre:" prefix. It holds nothing of the entity, so
    // both houses arrive at the same mesh.
    EXPECT_EQ(ma->GetName(), "ogre:Meshes/City/house01_c1.nxs");
    EXPECT_EQ(MeshManager::Get().GetCount(), 1u);
    EXPECT_EQ(loader->LoadCollisionMesh("Meshes/City/house01_c1.nxs"), ma);
}

// The failures are an unknown key, a description without models, an unsupported mesh type and an
// absent model file. The first three texts name the entity's key, the last one the mesh.
TEST_F(BodyLoaderTest, EveryFailureHasItsText)
{
    EXPECT_EQ(PlaceError("Meshes/City/unknown.mesh", 0), "Entity Meshes/City/unknown doesn't exists in mesh description xml");
    EXPECT_EQ(PlaceError("Meshes/City/ghost.mesh", 0), "No shapes loaded for entity Meshes/City/ghost");
    EXPECT_EQ(PlaceError("Meshes/City/cloth.mesh", 0), "Not supported mesh type: 3 during loading: Meshes/City/cloth");
    EXPECT_EQ(PlaceError("Meshes/City/lost.mesh", 0),
              "Collision mesh loading failed: ogre:Meshes/City/nowhere_c1.nxs");
    // A failed placement must leave no body behind, neither static nor dynamic.
    EXPECT_TRUE(scene->GetSceneGeometries().empty());
    EXPECT_TRUE(scene->GetBodies().empty());
}
