// The scene file reader on a generic scene manager (no render system).
#include "scene_env.h"

#include "GameEngine/Scene/SceneLoaderCallback.h"
#include "SceneLoader/OgreMaxScene.h"
#include "SceneLoader/SceneGameElements.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <memory>
#include <regex>

using OgreMax::OgreMaxScene;

namespace
{
const char* kBarrel = "Meshes/Props/barrel.mesh";

// rootAttributes goes into the scene tag as raw text, for instance minOgreVersion="1.7".
std::string Scene(const std::string& body, const std::string& rootAttributes = "")
{
    return "<scene formatVersion=\"1.0\" " + rootAttributes + ">" + body + "</scene>";
}

// Loads into a fresh scene manager; the scene lives until the next call.
struct Loaded
{
    // Owned by the test environment and destroyed by the next Load, so anything needed from it has
    // to be read before then.
    Ogre::SceneManager* sm;
    std::unique_ptr<OgreMaxScene> scene;
};

// If loading throws, the scene is destroyed on the way out and the exception reaches the test. The
// scene manager stays with the environment until the next load.
Loaded Load(const std::string& text, OgreMax::OgreMaxSceneCallback* callback = nullptr)
{
    Loaded l{scene_test::FreshSceneManager(), std::make_unique<OgreMaxScene>()};
    l.scene->Load(text, "General", callback, nullptr, l.sm, l.sm->getRootSceneNode());
    return l;
}

// "World_12" gives 12. Any other form is reported as a failure, and stoi then throws on the empty
// match and ends the test.
int NodeNumber(const std::string& name)
{
    std::smatch m;
    std::regex re("World_(\\d+)");
    EXPECT_TRUE(std::regex_match(name, m, re)) << name;
    return std::stoi(m[1]);
}

// Logs the order of the calls. Node names are left out because their numbers depend on which loads
// ran earlier in the program.
struct Recorder : OgreMax::OgreMaxSceneCallback
{
    std::vector<std::string> events;
    void OnSceneContentParse(OgreMaxScene*, const std::string&, const std::string&) override { events.push_back("parse"); }
    void OnLoadBegin(OgreMaxScene*) override { events.push_back("begin"); }
    void OnNodeBegin(OgreMaxScene*, Ogre::SceneNode*) override { events.push_back("node"); }
    void OnNodeEnd(OgreMaxScene*, Ogre::SceneNode*) override { events.push_back("/node"); }
    void OnEntityRead(OgreMaxScene*, OgreMax::Types::EntityParameters&) override { events.push_back("entityRead"); }
    void OnMeshReady(OgreMaxScene*, const Ogre::MeshPtr&) override { events.push_back("mesh"); }
    void OnMovableObjectReady(OgreMaxScene*, Ogre::MovableObject* o) override { events.push_back("ready:" + o->getMovableType()); }
    void OnLoadProgress(OgreMaxScene*, float p) override { events.push_back("progress"); lastProgress = p; }
    void OnLoadEnd(OgreMaxScene*, bool ok) override { events.push_back(ok ? "end:ok" : "end:failed"); }
    // Keeps the latest value only, so after a load it holds the last progress that was reported.
    float lastProgress = 0;
};

// Puts one space between events and none at the ends, so a test can match the whole run with ^ and
// $.
std::string Joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& e : v)
        s += (s.empty() ? "" : " ") + e;
    return s;
}
} // namespace

TEST(SceneLoader, NodesAreNumberedInReadingOrderAcrossLoads)
{
    // Four nodes per load: a parent with two children, then a sibling of the parent.
    const std::string text = Scene("<nodes><node><node/><node/></node><node/></nodes>");
    Loaded first = Load(text);
    auto children = first.sm->getRootSceneNode()->getChildren();
    ASSERT_EQ(children.size(), 2u);
    // The counter has a different start depending on earlier tests, so the checks are relative to
    // p. A parent is numbered before its children, and these before the next sibling: p, p+1, p+2,
    // p+3.
    int p = NodeNumber(children[0]->getName());
    EXPECT_EQ(NodeNumber(children[0]->getChildren()[0]->getName()), p + 1);
    EXPECT_EQ(NodeNumber(children[0]->getChildren()[1]->getName()), p + 2);
    EXPECT_EQ(NodeNumber(children[1]->getName()), p + 3);
    // This load destroys first.sm, which is why p was read beforehand. The new scene object
    // carries on at p+4, so the counter is not part of a scene.
    Loaded second = Load(text);
    EXPECT_EQ(NodeNumber(second.sm->getRootSceneNode()->getChildren()[0]->getName()), p + 4);
}

TEST(SceneLoader, ObjectsTakeTheirNodesNameAndDuplicatesFail)
{
    // Has no name, so the entity takes the generated World_ name of its node.
    std::string entity = std::string("<entity meshFile=\"") + kBarrel + "\"/>";
    Loaded named = Load(Scene("<nodes><node>" + entity + "<light name=\"Lamp\"/></node></nodes>"));
    Ogre::Node* node = named.sm->getRootSceneNode()->getChildren()[0];
    EXPECT_TRUE(named.sm->hasEntity(node->getName()));
    EXPECT_TRUE(named.sm->hasLight("Lamp"));
    try
    {
        // Both objects are unnamed and want their node's name. They collide although one is an
        // entity and the other a light, so a node can hold at most one unnamed object.
        Load(Scene("<nodes><node>" + entity + "<light/></node></nodes>"));
        FAIL() << "no duplicate error";
    }
    catch (const Ogre::ItemIdentityException& e)
    {
        EXPECT_TRUE(std::regex_search(e.getDescription(), std::regex("Duplicate object name: World_\\d+")))
            << e.getDescription();
    }
}

TEST(SceneLoader, VersionCheck)
{
    // Equal and lower versions load, a missing third number is accepted, and an empty value sets
    // no requirement.
    for (const char* ok : {"1.6.2", "1.6", "1.5.9", ""})
        EXPECT_NO_THROW(Load(Scene("", std::string("minOgreVersion=\"") + ok + "\""))) << ok;
    // 1.7 is refused on its second number, since 7 is above 6, and 1.6.3 on its third.
    for (const char* newer : {"1.6.3", "1.7"})
    {
        try
        {
            Load(Scene("", std::string("minOgreVersion=\"") + newer + "\""));
            ADD_FAILURE() << newer << " loaded";
        }
        catch (const Ogre::UnimplementedException& e)
        {
            // Pins the message literally, including the space before 1.6.2.
            EXPECT_NE(e.getDescription().find(std::string("required Ogre version (") + newer +
                                              ") is not supported by the Ogre version this viewer uses ( 1.6.2)"),
                      std::string::npos)
                << e.getDescription();
        }
    }
}

TEST(SceneLoader, LinearFogIsInFractionsOfTheFarClip)
{
    Loaded l = Load(Scene(R"(<environment><fog mode="linear" linearStart="0.5" linearEnd="1"/></environment>)"));
    EXPECT_EQ(l.sm->getFogMode(), Ogre::FOG_LINEAR);
    // No clipping is given, so the far distance is 10000: 0.5 times that is 5000, and 1 times that
    // is 10000.
    EXPECT_FLOAT_EQ(l.sm->getFogStart(), 5000);
    EXPECT_FLOAT_EQ(l.sm->getFogEnd(), 10000);
    Loaded c = Load(Scene(R"(<environment><clipping far="2000"/><fog mode="linear" linearStart="0.5" linearEnd="1"/></environment>)"));
    // With far at 2000 the same fractions give 1000 and 2000.
    EXPECT_FLOAT_EQ(c.sm->getFogStart(), 1000);
    EXPECT_FLOAT_EQ(c.sm->getFogEnd(), 2000);
}

TEST(SceneLoader, DefaultLightOnlyWithoutLights)
{
    // An empty scene gets the default directional light, while one light of its own is enough to
    // leave it out.
    EXPECT_TRUE(Load(Scene("")).sm->hasLight("__defaultDirectionalLight"));
    EXPECT_FALSE(Load(Scene("<nodes><node><light name=\"Sun\"/></node></nodes>")).sm->hasLight("__defaultDirectionalLight"));
}

TEST(SceneLoader, CallbackOrderAndProgress)
{
    Recorder r;
    Load(Scene(std::string("<nodes><node><entity meshFile=\"") + kBarrel + "\"/></node><node/></nodes>"), &r);
    std::string events = Joined(r.events);
    // The mesh event is optional because the mesh manager keeps the barrel from earlier tests, and
    // just the load that brings it in reports it. Progress comes after a top-level node has
    // closed.
    EXPECT_TRUE(std::regex_search(events, std::regex("^parse begin node entityRead (mesh )?ready:Entity /node progress "
                                                     "node /node progress end:ok$")))
        << events;
    // The second and last report is 0.5. A successful load ends without a final report of 1.
    EXPECT_FLOAT_EQ(r.lastProgress, 0.5f); // nodes done, no externals
}

TEST(SceneLoader, FailedLoadEndsOnceAndParseErrorsReachOnlyTheParseHook)
{
    Recorder failed;
    // The unknown light type throws from inside an open node, after loading has begun. The
    // callback still gets its closing event before the exception reaches the caller.
    EXPECT_THROW(Load(Scene("<nodes><node><light type=\"laser\"/></node></nodes>"), &failed),
                 Ogre::InvalidParametersException);
    EXPECT_EQ(std::count(failed.events.begin(), failed.events.end(), "end:failed"), 1);
    EXPECT_EQ(failed.events.back(), "end:failed");

    Recorder garbled;
    // Unclosed XML fails before OnLoadBegin, so no OnLoadEnd follows. A callback that pairs the
    // two stays balanced.
    EXPECT_THROW(Load("<scene><nodes>", &garbled), Ogre::InvalidParametersException);
    EXPECT_EQ(Joined(garbled.events), "parse");
}

namespace
{
// One shape for all pickups. The kind carries the type or particle name after a colon, as in
// "money:small", and weapon stays 0 for the others. The properties are a copy, so they can be
// checked after the load.
struct Giver
{
    std::string kind;
    int weapon = 0;
    float x = 0, z = 0;
    PickupProperties properties;
};

// Stands in for the game world and stores the calls in the order they arrive, so the tests can
// index givers by their place in the file.
struct FakeWorld : VX::SceneGameElements
{
    std::vector<Giver> givers;
    void AddWeaponGiver(int id, float x, float z, const PickupProperties& p) override { givers.push_back({"weapon", id, x, z, p}); }
    void AddMoneyGiver(const std::string& type, float x, float z, const PickupProperties& p) override { givers.push_back({"money:" + type, 0, x, z, p}); }
    void AddTurboGiver(float x, float z, const PickupProperties& p) override { givers.push_back({"turbo", 0, x, z, p}); }
    void AddHealthGiver(float x, float z, const PickupProperties& p) override { givers.push_back({"repair", 0, x, z, p}); }
    void AddWorldParticle(const std::string& name, const Ogre::Vector3& at, const PickupProperties& p) override
    {
        // Only x and z are kept, to fit the same record as the other pickups.
        givers.push_back({"particle:" + name, 0, at.x, at.z, p});
    }
};

// Installs the fake for one scope. The destructor uninstalls it even when an ASSERT leaves the
// test early, so no pointer to a dead local world remains. It has to exist before Load is called.
struct InstalledWorld
{
    FakeWorld world;
    InstalledWorld() { VX::SceneGameElements::Install(&world); }
    ~InstalledWorld() { VX::SceneGameElements::Install(nullptr); }
};
} // namespace

TEST(SceneLoader, PickupsGoToTheGameWorldAndTakeTheirNode)
{
    InstalledWorld w;
    // Seven nodes: a rocket, a dummy weapon beside a light, a weapon without a type, then money,
    // turbo, repair and a world particle.
    Loaded l = Load(Scene(R"(<nodes>
        <node><position x="10" y="0" z="20"/><pickupWeapon type="rocket"><properties><respawn/></properties></pickupWeapon></node>
        <node><position x="1" y="0" z="2"/><pickupWeapon type="dummy"/><light name="keep"/></node>
        <node><pickupWeapon/></node>
        <node><position x="3" y="0" z="4"/><pickupMoney><properties><qtvalue value="500"/></properties></pickupMoney></node>
        <node><pickupTurbo/></node>
        <node><pickupRepair><properties><mass value="3"/><explosion value="yes"/></properties></pickupRepair></node>
        <node><worldParticle><properties><particle/></properties></worldParticle></node>
    </nodes>)"));
    // The dummy and the untyped weapon add no giver, which leaves five of the seven.
    ASSERT_EQ(w.world.givers.size(), 5u);
    EXPECT_EQ(w.world.givers[0].kind, "weapon");
    // The loader turns the type name "rocket" into the number 13 before it calls the world.
    EXPECT_EQ(w.world.givers[0].weapon, 13);
    // The position is that of the node around the pickup, since the pickup element has none.
    EXPECT_EQ(w.world.givers[0].x, 10);
    EXPECT_EQ(w.world.givers[0].z, 20);
    EXPECT_EQ(w.world.givers[0].properties.respawn, 10); // empty "respawn"
    // No qtvalue was given, so the quantity falls back to 10.
    EXPECT_EQ(w.world.givers[0].properties.quantity, 10);
    // A money pickup without a type counts as "small".
    EXPECT_EQ(w.world.givers[1].kind, "money:small");
    EXPECT_EQ(w.world.givers[1].properties.quantity, 500);
    EXPECT_EQ(w.world.givers[1].properties.respawn, 5); // no "respawn"
    EXPECT_EQ(w.world.givers[2].kind, "turbo");
    EXPECT_EQ(w.world.givers[3].properties.mass, 3);
    // The text "yes" reads as true.
    EXPECT_TRUE(w.world.givers[3].properties.explosion);
    // The empty particle element falls back to this effect name.
    EXPECT_EQ(w.world.givers[4].kind, "particle:PEExamples/Blood");
    // Only the two dummies keep their nodes (and their objects).
    EXPECT_EQ(l.sm->getRootSceneNode()->numChildren(), 2u);
    EXPECT_TRUE(l.sm->hasLight("keep"));
    EXPECT_EQ(l.scene->GetObjects().count("keep"), 1u);
}

TEST(SceneLoader, UnnamedModelInstancesDoNotCollide)
{
    // The same model three times, twice without a name. If the unnamed instances shared a prefix,
    // their bulbs and poles would have equal names and the load would fail.
    Loaded l = Load(Scene(R"(<nodes><modelInstance modelFile="Models/lamp.model"/><modelInstance modelFile="Models/lamp.model"/>
                              <modelInstance name="Named" modelFile="Models/lamp.model"/></nodes>)"));
    int lights = 0;
    // Counts the children of the root, one per instance. The cast to void only silences the unused
    // variable warning.
    for (auto* node : l.sm->getRootSceneNode()->getChildren())
        (void)node, ++lights;
    EXPECT_EQ(lights, 3);
    // The instance name is put directly before the model's own names, with no separator.
    EXPECT_TRUE(l.sm->hasLight("Namedbulb"));
    EXPECT_TRUE(l.sm->hasEntity("Namedpole"));
}

TEST(SceneLoader, LookTargetsResolveOnlyGeneratedNames)
{
    // The next generated name is the target: probe the counter first.
    int next = 0;
    {
        // The counter runs on through the whole program, so the target's name cannot be written
        // down in advance. If the probe is World_40, the first node of the next load is World_41.
        // No other load may come between the two.
        Loaded probe = Load(Scene("<nodes><node/></nodes>"));
        next = NodeNumber(probe.sm->getRootSceneNode()->getChildren()[0]->getName()) + 1;
    }
    std::string name = "World_" + std::to_string(next);
    // The target sits at x = 100 and the second node at the origin, so looking at the target means
    // facing along +X.
    Loaded turned = Load(Scene("<nodes><node><position x=\"100\" y=\"0\" z=\"0\"/></node><node><lookTarget nodeName=\"" + name +
                               "\"/></node></nodes>"));
    Ogre::Node* looker = turned.sm->getRootSceneNode()->getChildren()[1];
    // The node's own negative Z axis is the one that is turned towards the target.
    Ogre::Vector3 facing = looker->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    EXPECT_TRUE(facing.positionEquals(Ogre::Vector3::UNIT_X, 1e-4f)) << facing;
    // A target that cannot be resolved fails the load and is not skipped.
    EXPECT_THROW(Load(Scene(R"(<nodes><node><lookTarget nodeName="Street"/></node></nodes>)")), Ogre::Exception);
}

TEST(SceneLoader, TreeHiddenInAnyCaseHidesTheSubtree)
{
    // The flag is on the outer node and the entity in the inner one, so it has to be passed down
    // to be seen here.
    Loaded l = Load(Scene(std::string("<nodes><node visibility=\"TreeHidden\"><node><entity meshFile=\"") + kBarrel +
                          "\"/></node></node></nodes>"));
    for (const auto& [name, object] : l.scene->GetObjects())
        EXPECT_FALSE(object->getVisible()) << name;
}

TEST(SceneLoader, AnimatedNodesStartFromTheIdentity)
{
    Loaded l = Load(Scene(R"(<nodes><node><position x="5" y="6" z="7"/>
        <animations><animation name="Spin" length="2"><keyframe time="0"/><keyframe time="2"/></animation></animations>
        </node></nodes>)"));
    Ogre::Node* node = l.sm->getRootSceneNode()->getChildren()[0];
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(5, 6, 7));
    // Ogre resets an animated node to its initial state before adding the track values. With zero,
    // a keyframe gives the whole position and not an offset from (5, 6, 7).
    EXPECT_EQ(node->getInitialPosition(), Ogre::Vector3::ZERO);
    EXPECT_TRUE(l.sm->hasAnimation("Spin"));
    EXPECT_NE(l.scene->GetAnimationState("Spin"), nullptr);
}

TEST(SceneLoader, ShadowCameraSetupNames)
{
    // The setup names are parsed without loading a scene first.
    OgreMaxScene scene;
    EXPECT_TRUE(scene.ParseShadowCameraSetup("LiSPSM", Ogre::Plane()));
    EXPECT_TRUE(scene.ParseShadowCameraSetup("planeOptimal", Ogre::Plane()));
    // An unknown name throws and does not return an empty setup.
    EXPECT_THROW(scene.ParseShadowCameraSetup("focused", Ogre::Plane()), Ogre::InvalidParametersException);
}

TEST(SceneLoader, ExternalsAndFlagNames)
{
    Loaded l = Load(Scene(R"(<externals><item name="a" type="sound"><file name="Sounds/a.ogg"/>
        <boundingVolume type="sphere" radius="3"/></item></externals>
        <queryFlags><queryFlag name="cars" bit="2"/></queryFlags>)"));
    ASSERT_EQ(l.scene->GetExternalItems().size(), 1u);
    EXPECT_EQ(l.scene->GetExternalItems()[0].file, "Sounds/a.ogg");
    EXPECT_EQ(l.scene->GetExternalItems()[0].boundingVolume.radius, 3);
    ASSERT_EQ(l.scene->GetQueryFlagAliases().size(), 1u);
    // The bit is stored as written, 2, and not as the mask 4.
    EXPECT_EQ(l.scene->GetQueryFlagAliases()[0].bit, 2);
    // The count alone is refused, although no faces follow it.
    EXPECT_THROW(Load(Scene(R"(<externals><item><boundingVolume type="mesh" faceCount="2000000000"/></item></externals>)")),
                 Ogre::InvalidParametersException);
    // External files follow the same folder rule as mesh names.
    EXPECT_THROW(Load(Scene(R"(<externals><item><file name="../../etc/x"/></item></externals>)")),
                 Ogre::InvalidParametersException);
}

TEST(SceneLoader, StaticGeometryIsBuilt)
{
    Loaded l = Load(Scene(std::string("<staticGeometries><staticGeometry name=\"Props\"><entities>"
                                      "<entity meshFile=\"") + kBarrel + "\"><position x=\"1\" y=\"0\" z=\"0\"/></entity>"
                                      "<entity meshFile=\"" + kBarrel + "\"/></entities></staticGeometry></staticGeometries>"
                                      "<instancedGeometries><instancedGeometry name=\"Many\" batchCount=\"3\"><entities>"
                                      "<entity meshFile=\"" + kBarrel + "\"/></entities></instancedGeometry></instancedGeometries>"));
    // The scene lists only "Props" here, although the instanced geometry below also ends up as
    // static geometry in the scene manager.
    ASSERT_EQ(l.scene->GetStaticGeometries().size(), 1u);
    EXPECT_TRUE(l.sm->hasStaticGeometry("Props"));
    EXPECT_TRUE(l.sm->hasStaticGeometry("Many"));
    // Static geometry takes over the mesh data of an entity, not the entity itself, so no helper
    // entity has to remain after the build.
    EXPECT_FALSE(l.sm->hasEntity("__staticGeometryEntity"));
}
