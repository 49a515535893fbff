/*
 * Runs skid marks, wheel bones and car lights in a real OGRE scene without a render window, with a
 * fake tyre whose slip, position and spin the tests set by hand. A skid test changes the tyre,
 * runs the controller value, then updates the scene graph, and reads the result from the skid
 * mark's chain elements. The attacher tests build the same effects for whole car meshes and check
 * names, light settings and clean-up. All tests share one engine and scene manager, so each has to
 * remove what it creates.
 */
#include "GameEngine/CarPhysics/ITire.h"
#include "GameEngine/Effects/CarEffectsAttacher.h"
#include "GameEngine/Effects/Skidmark.h"
#include "GameEngine/Vehicle/CarFileDocument.h"

#include "GameEngine/Application/MeshSkeletalPathFixer.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace
{
// The setters do nothing: the tests write the public fields and the getters hand them back. Local
// and world getters give the same values, which fits because the car node stays at the origin
// without rotation.
class FakeTire final : public ITire
{
public:
    void SetDriveTorque(double) override {}
    void SetSteering(float) override {}
    void SetBrake(float) override {}
    void SetHandbrake(bool) override {}
    double GetAngularVelocity() override { return spin; }
    Ogre::Quaternion GetOrientation() override { return orientation; }
    Ogre::Quaternion GetWorldOrientation() override { return orientation; }
    Ogre::Vector3 GetPosition() override { return position; }
    Ogre::Vector3 GetWorldPosition() override { return position; }
    float LateralForce() override { return 0; }
    float LongitudinalForce() override { return 0; }
    float GetTorqueDistribution() override { return 0; }
    float GetRpm() override { return 0; }
    float GetSlipAngle() override { return slipAngle; }
    float GetSlipRatio() override { return slipRatio; }

    Ogre::Vector3 position = Ogre::Vector3(30, 7, 15);
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    float slipRatio = 0, slipAngle = 0;
    double spin = 0;
};

// One engine root for the whole run: OGRE allows a single one per process.
struct Engine
{
    Engine()
    {
        // The log manager comes before Root, which would otherwise make its own. The last argument
        // keeps the log from being written to disk.
        log = new Ogre::LogManager();
        log->createLog("test_careffects.log", true, false, true);
        root = new Ogre::Root("", "", "");
        // Skeleton links are relative to the mesh, as in the game.
        static VX::MeshSkeletalPathFixer skeletonPaths;
        // MeshManager keeps only a pointer to the listener, hence the static object. It is set
        // before any mesh is loaded, so the first skeleton link is already fixed.
        Ogre::MeshManager::getSingleton().setListener(&skeletonPaths);
        // Keeps vertex and index buffers in system memory, so meshes and chains can be built
        // without a render system. It has to exist before the first mesh is loaded.
        buffers = new Ogre::DefaultHardwareBufferManager();
        Ogre::MaterialManager::getSingleton().initialise();
        if (!Ogre::ControllerManager::getSingletonPtr())
            new Ogre::ControllerManager(); // made by Root::initialise in the game
        // createMovableObject finds Skidmark by its type name only after this registration.
        root->addMovableObjectFactory(&factory);
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(VX_CONTENT_DIR, "FileSystem", "General", true);
        Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("General");
        sm = root->createSceneManager();
    }
    static Engine& Get()
    {
        // Deliberately reached through a pointer that is never deleted: the engine outlives all
        // the tests and is not torn down during static destruction.
        static Engine* e = new Engine();
        return *e;
    }
    Ogre::LogManager* log;
    Ogre::Root* root;
    Ogre::DefaultHardwareBufferManager* buffers;
    SkidmarkFactory factory;
    Ogre::SceneManager* sm;
};

class SkidmarkTest : public ::testing::Test
{
protected:
    // Builds a skid mark that tracks a wheel node under the car, driven by a controller value that
    // reads the fake tyre. Each test starts after one gripping frame, with the mark not skidding.
    void SetUp() override
    {
        sm = Engine::Get().sm;
        carNode = sm->getRootSceneNode()->createChildSceneNode();
        // The chain and element limits are the numbers behind the tests of a full chain (80
        // elements) and of chain reuse (100 chains).
        Ogre::NameValuePairList params{{"numberOfChains", "100"}, {"maxElements", "80"}};
        // The scene manager is shared and refuses a second object of the same type and name, so a
        // running number keeps the names unique.
        skid = static_cast<Skidmark*>(
            sm->createMovableObject("skid_" + std::to_string(serial++), Skidmark::FACTORY_TYPE, &params));
        skidName = skid->getName();
        skidNode = sm->getRootSceneNode()->createChildSceneNode();
        skidNode->attachObject(skid);
        wheelNode = carNode->createChildSceneNode(Ogre::Vector3(tire->position.x, 0.5f, tire->position.z));
        skid->addNode(wheelNode);
        value = std::make_unique<SkidmarkOnOffControllerValue>(sm, skid, tire);
        Frame(0); // the tyre grips: the start laid by addNode ends
    }
    void TearDown() override
    {
        // The controller value goes first because it refers to the skid mark.
        value.reset();
        // A test may have destroyed the mark already, leaving skid dangling. The lookup therefore
        // uses the name saved in SetUp and never touches the pointer before the mark is known to
        // exist.
        if (sm->hasMovableObject(skidName, Skidmark::FACTORY_TYPE))
            sm->destroyMovableObject(skid);
        sm->destroySceneNode(skidNode);
        carNode->removeAndDestroyAllChildren();
        sm->destroySceneNode(carNode);
    }

    // One frame at 60 per second. The slip has to be set before setValue reads it, and the scene
    // update comes last so that the tracked node's movement reaches the skid mark.
    void Frame(float slipRatio, float slipAngle = 0)
    {
        tire->slipRatio = slipRatio;
        tire->slipAngle = slipAngle;
        value->setValue(1.0f / 60);
        sm->getRootSceneNode()->_update(true, false);
    }
    // The default slip of 1 is above the limit of 0.4, so a plain MoveTo moves the tyre while it
    // skids.
    void MoveTo(float x, float slip = 1)
    {
        tire->position.x = x;
        Frame(slip);
    }
    // Follows the current chain, so the answer refers to another strip once a new skid has begun.
    size_t Elements() const { return skid->getNumChainElements(skid->GetCurrentChain()); }

    static int serial;
    Ogre::SceneManager* sm = nullptr;
    std::shared_ptr<FakeTire> tire = std::make_shared<FakeTire>();
    Ogre::SceneNode* carNode = nullptr;
    Ogre::SceneNode* skidNode = nullptr;
    Ogre::SceneNode* wheelNode = nullptr;
    Skidmark* skid = nullptr;
    std::string skidName;
    std::unique_ptr<SkidmarkOnOffControllerValue> value;
};
int SkidmarkTest::serial = 0;
} // namespace

TEST_F(SkidmarkTest, SlipExactlyAtTheLimitsDoesNotSkid)
{
    struct Case { float ratio, angle; bool skids; };
    // Both limits are exclusive and apply to the size of the value: 0.4 and -0.4 grip, 0.4001 and
    // -0.5 skid. Either the ratio or the angle is enough on its own.
    const Case cases[] = {
        {0.4f, 0.0f, false}, {0.0f, 0.6f, false}, {-0.4f, -0.6f, false}, {0.4001f, 0.0f, true},
        {0.0f, 0.6001f, true}, {-0.5f, 0.0f, true}, {0.0f, -0.7f, true}, {0.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SkidmarkOnOffControllerValue::IsSkidding(c.ratio, c.angle), c.skids) << c.ratio << " " << c.angle;
        // A gripping frame between cases ends the previous skid, so each case shows its own effect
        // and not a state left over.
        Frame(0);
        Frame(c.ratio, c.angle);
        EXPECT_EQ(skid->IsSkidding(), c.skids) << c.ratio << " " << c.angle;
    }
}

TEST_F(SkidmarkTest, AttachingLaysAStartOnChainOne)
{
    // The first start lands on chain 1, not 0, and consists of two elements. The chain numbers in
    // the reuse test depend on this.
    EXPECT_EQ(skid->GetCurrentChain(), 1u);
    EXPECT_EQ(skid->getNumChainElements(1), 2u);
    EXPECT_FALSE(skid->IsSkidding());
}

TEST_F(SkidmarkTest, ASkidThatStopsAndRestartsGoesOnANewChainAndTheOldStripStays)
{
    Frame(1);
    MoveTo(130);
    const unsigned first = skid->GetCurrentChain();
    const size_t laid = skid->getNumChainElements(first);
    const Ogre::Vector3 head = skid->getChainElement(first, 0).position;
    // One gripping frame is enough to end the strip; the next slipping frame opens the following
    // chain at the same place.
    Frame(0);
    Frame(1);
    EXPECT_EQ(skid->GetCurrentChain(), first + 1);
    // Moving on must lengthen only the new chain: the old strip keeps its element count and its
    // head position.
    MoveTo(300);
    EXPECT_EQ(skid->getNumChainElements(first), laid);
    EXPECT_TRUE(skid->getChainElement(first, 0).position.positionEquals(head));
}

TEST_F(SkidmarkTest, AHundredUnitsInOneFrameAddsAnElementEveryTwenty)
{
    Frame(1);
    ASSERT_TRUE(skid->IsSkidding());
    const size_t before = Elements();
    // The start's two elements lie at one point; one stays as the tail and the other becomes the
    // moving head. From 0 to 100 that gives elements at 0, 20, 40, 60, 80 and 100: six in all,
    // four more than before.
    MoveTo(tire->position.x + 100);
    // Baked at 20, 40, 60 and 80, the head at 100.
    EXPECT_EQ(Elements(), before + 4);
    const unsigned c = skid->GetCurrentChain();
    for (size_t i = 0; i + 1 < Elements(); ++i)
        EXPECT_NEAR(skid->getChainElement(c, i).position.distance(skid->getChainElement(c, i + 1).position), 20, 1e-3)
            << "element " << i;
    EXPECT_NEAR(skid->getChainElement(c, 0).position.x, tire->position.x, 1e-3);
}

TEST_F(SkidmarkTest, AFullChainKeepsGrowingAtTheHeadAndPullsInItsTail)
{
    Frame(1);
    // Steps of 13 do not divide 20, so the head is usually between two baked points. The path is
    // almost 3000 units, far more than 80 elements at 20 units can cover.
    for (float x = 30; x < 3000; x += 13)
        MoveTo(x);
    const unsigned c = skid->GetCurrentChain();
    EXPECT_EQ(Elements(), 80u);
    EXPECT_NEAR(skid->getChainElement(c, 0).position.x, tire->position.x, 1e-3);
    const float length = skid->getChainElement(c, 0).position.distance(skid->getChainElement(c, 79).position);
    // Eighty elements have 79 gaps, of which the growing one at the head and the shrinking one at
    // the tail may be shorter than 20. The length therefore stays from 1560 up to, but not
    // including, 1600.
    EXPECT_GE(length, 78 * 20.0f);
    EXPECT_LT(length, 80 * 20.0f);
}

TEST_F(SkidmarkTest, TheHundredAndFirstSkidReusesTheChainOfTheFirst)
{
    // The start laid by addNode was skid 1 on chain 1.
    Frame(1);
    MoveTo(200);
    // Chain 2 must hold more than a bare start here, or the check for two elements at the end
    // could not tell a wiped chain from an untouched one.
    ASSERT_GT(skid->getNumChainElements(2), 2u);
    // Skid 2 is on chain 2. Ninety-nine restarts lead to skid 101, passing chain 99 and then chain
    // 0, and so end on chain 1. One more restart reaches chain 2 again.
    for (int i = 0; i < 99; ++i)
    {
        Frame(0);
        Frame(1);
    }
    EXPECT_EQ(skid->GetCurrentChain(), 1u);
    Frame(0);
    Frame(1);
    EXPECT_EQ(skid->GetCurrentChain(), 2u);
    EXPECT_EQ(skid->getNumChainElements(2), 2u) << "the reused chain is wiped";
}

TEST_F(SkidmarkTest, ANodeWithAListenerCannotBeTrackedTwice)
{
    Ogre::NameValuePairList params{{"numberOfChains", "2"}};
    auto* other = static_cast<Skidmark*>(sm->createMovableObject("skid_other", Skidmark::FACTORY_TYPE, &params));
    try
    {
        // An OGRE node holds a single listener, and SetUp has already given this node's place to
        // skid. Taking it over would silently stop the first mark's updates, so an exception is
        // expected.
        other->addNode(wheelNode);
        FAIL() << "no exception";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        EXPECT_NE(e.getDescription().find("skid_other cannot monitor node " + wheelNode->getName() +
                                          " since it already has a listener."),
                  std::string::npos);
    }
    // TearDown knows only the fixture's own mark, so this one is destroyed here.
    sm->destroyMovableObject(other);
}

TEST_F(SkidmarkTest, DestroyingTheTrackedNodeDestroysTheSkidmark)
{
    const std::string name = skid->getName();
    // The skid mark hears of the node's end as its listener and is destroyed along with it, and
    // the controller value lets go of its pointer.
    sm->destroySceneNode(wheelNode);
    EXPECT_FALSE(sm->hasMovableObject(name, Skidmark::FACTORY_TYPE));
    EXPECT_EQ(value->GetSkidmark(), nullptr);
    Frame(1); // the controller leaves a gone skid mark alone
}

TEST_F(SkidmarkTest, AGoneTyreLeavesTheSkidmarkAlone)
{
    tire.reset();
    // setValue is called directly because Frame would write the slip through the now empty tyre
    // pointer.
    value->setValue(1.0f / 60);
    EXPECT_FALSE(skid->IsSkidding());
    tire = std::make_shared<FakeTire>();
}

namespace
{
// The first light gives every setting but an outer angle; the second has only a position and shows
// what the reader fills in for the rest.
const char* kCarFile = R"(<car>
  <lights>
    <light>
      <position x="40" y="12" z="-10"/>
      <color r="1" g="0.9" b="0.7"/>
      <direction x="2" y="-0.5" z="0"/>
      <attenuation range="600" const="1" linear="0.005" quadratic="0.0001"/>
      <angle inner="30"/>
    </light>
    <light>
      <position x="40" y="12" z="10"/>
    </light>
  </lights>
</car>)";
} // namespace

TEST(CarEffectsAttacher, NamesRunInOneSequenceOverSkidmarksAndLights)
{
    Ogre::SceneManager* sm = Engine::Get().sm;
    Ogre::SceneNode* carNode = sm->getRootSceneNode()->createChildSceneNode();
    Ogre::Entity* car = sm->createEntity("Meshes/Cars/taxi.mesh");
    carNode->attachObject(car);
    // The counter runs through the whole process, so the expected names are offsets from its
    // present value and not fixed numbers.
    const int first = EffectsNameCounter();
    std::vector<std::shared_ptr<FakeTire>> tires;
    {
        CarEffectsAttacher attacher(sm, carNode, car, "no such file.xml");
        // A car file that cannot be found yields an empty light list, not an exception.
        EXPECT_TRUE(attacher.GetLights().empty());
        TiXmlDocument doc;
        ASSERT_TRUE(ParseCarFileText(kCarFile, "inline", doc));
        const std::list<CarLightParams> lights = CarEffectsAttacher::ReadLights(doc);
        ASSERT_EQ(lights.size(), 2u);
        EXPECT_FLOAT_EQ(lights.front().innerAngle, 30);
        EXPECT_FLOAT_EQ(lights.back().range, 0);

        Ogre::Skeleton* skel = car->getSkeleton();
        ASSERT_EQ(skel->getNumBones(), 5u);
        // Bone 0 is skipped; bones 1 to 4 are the ones attached to tyres.
        for (unsigned short b = 1; b < 5; ++b)
        {
            tires.push_back(std::make_shared<FakeTire>());
            attacher.AttachToTire(tires.back(), skel->getBone(b)->getName());
        }
        EXPECT_EQ(attacher.GetSkidControllers().size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(sm->hasMovableObject("CarEffectsAttacher_car_skidmark_" + std::to_string(first + i),
                                             Skidmark::FACTORY_TYPE));

        // Lights come from the file; build them from the parsed document.
        CarEffectsAttacher withLights(sm, carNode, car, "");
        const_cast<std::list<CarLightParams>&>(withLights.GetLights()) = lights;
        withLights.CreateLights();
        // The counter is shared between attachers: four skid marks took first to first + 3, so the
        // lights of the second attacher get first + 4 and first + 5.
        Ogre::Light* l = sm->getLight("CarEffectsAttacher_car_light_" + std::to_string(first + 4));
        EXPECT_TRUE(sm->hasLight("CarEffectsAttacher_car_light_" + std::to_string(first + 5)));
        EXPECT_EQ(l->getType(), Ogre::Light::LT_SPOTLIGHT);
        EXPECT_NEAR(l->getSpotlightInnerAngle().valueDegrees(), 30, 1e-3);
        // With no outer angle in the file, the outer cone takes the inner angle of 30 degrees.
        EXPECT_NEAR(l->getSpotlightOuterAngle().valueDegrees(), 30, 1e-3);
        EXPECT_FLOAT_EQ(l->getAttenuationRange(), 600);
        EXPECT_TRUE(l->getDirection().directionEquals(Ogre::Vector3(2, -0.5f, 0).normalisedCopy(), Ogre::Degree(0.1f)));
        EXPECT_EQ(l->getParentSceneNode(), carNode);

        // The wheel bones spin with their tyres and wrap at a full turn.
        tires[0]->spin = 10;
        auto* wheel = static_cast<WheelBoneControllerValue*>(
            attacher.GetWheelControllers().front()->getDestination().get());
        // Spin is in radians per second: 10 for half a second turns the wheel by 5. The second
        // half second makes 10, which is past a full turn, so 10 - 6.283 = about 3.717 remains.
        wheel->setValue(0.5f);
        EXPECT_NEAR(wheel->GetSpinAngle(), 5, 1e-4);
        wheel->setValue(0.5f);
        EXPECT_NEAR(wheel->GetSpinAngle(), 10 - Ogre::Math::TWO_PI, 1e-4);
        EXPECT_TRUE(wheel->GetBone()->isManuallyControlled());
        EXPECT_TRUE(wheel->GetBone()->getOrientation().equals(
            Ogre::Quaternion(Ogre::Radian(10 - Ogre::Math::TWO_PI), Ogre::Vector3::NEGATIVE_UNIT_Z), Ogre::Degree(0.1f)));

    }
    // Released attachers take their lights and wheel nodes with them, so a
    // rebuilt car model does not double them.
    EXPECT_FALSE(sm->hasLight("CarEffectsAttacher_car_light_" + std::to_string(first + 4)));
    // Both attachers went out of scope at the brace above while the car node still lives, so an
    // empty child list shows that they removed their own wheel nodes.
    EXPECT_EQ(carNode->numChildren(), 0u);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(sm->hasMovableObject("CarEffectsAttacher_car_skidmark_" + std::to_string(first + i),
                                          Skidmark::FACTORY_TYPE));
    carNode->removeAndDestroyAllChildren();
    sm->destroySceneNode(carNode);
    sm->destroyEntity(car);
}

TEST(CarEffectsAttacher, AWheelBoneTheSkeletonLacksIsAnError)
{
    Ogre::SceneManager* sm = Engine::Get().sm;
    Ogre::SceneNode* carNode = sm->getRootSceneNode()->createChildSceneNode();
    Ogre::Entity* car = sm->createEntity("Meshes/Cars/police.mesh");
    carNode->attachObject(car);
    {
        // The inner scope releases the attacher before the node and entity it was built on are
        // destroyed.
        CarEffectsAttacher attacher(sm, carNode, car, "");
        EXPECT_THROW(attacher.AttachToTire(std::make_shared<FakeTire>(), "no_such_bone"), Ogre::Exception);
    }
    carNode->removeAndDestroyAllChildren();
    sm->destroySceneNode(carNode);
    sm->destroyEntity(car);
}
