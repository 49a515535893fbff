// Instancing model records into a scene manager: names, options, events.
#include "scene_env.h"

#include "SceneLoader/OgreMaxModel.h"

#include <OgreAnimation.h>
#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

using namespace OgreMax;
using namespace OgreMax::Types;
using scene_test::Parse;

namespace
{
// Content-relative name, found through the recursive "General" locations that the test environment
// registers.
const char* kBarrel = "Meshes/Props/barrel.mesh";

// Records every event as one line.
struct Recorder : OgreMaxModelInstanceCallback
{
    // An entry is a kind word, a space and the object's name, as in "light A_lamp", so tests can
    // compare a whole sequence or match by prefix. Extra data has no name and is logged as plain
    // "extra".
    std::vector<std::string> events;
    std::vector<ObjectExtraDataPtr> extra;
    void OnLightReady(OgreMaxModel*, Ogre::Light* l) override { events.push_back("light " + l->getName()); }
    void OnMeshReady(OgreMaxModel*, const Ogre::MeshPtr& m) override { events.push_back("mesh " + m->getName()); }
    void OnEntityReady(OgreMaxModel*, Ogre::Entity* e) override { events.push_back("entity " + e->getName()); }
    void OnBillboardSetReady(OgreMaxModel*, Ogre::BillboardSet* b) override
    {
        events.push_back("billboards " + b->getName());
    }
    void OnNodeAnimationTrackReady(OgreMaxModel*, Ogre::SceneNode* n, Ogre::NodeAnimationTrack*, bool, bool) override
    {
        events.push_back("track " + n->getName());
    }
    void OnNodeAnimationStateReady(OgreMaxModel*, Ogre::SceneNode* n, Ogre::AnimationState*) override
    {
        events.push_back("state " + n->getName());
    }
    void OnNodeBegin(OgreMaxModel*, Ogre::SceneNode* n) override { events.push_back("begin " + n->getName()); }
    void OnNodeEnd(OgreMaxModel*, Ogre::SceneNode* n) override { events.push_back("end " + n->getName()); }
    void OnObjectExtraData(ObjectExtraDataPtr data) override
    {
        extra.push_back(data);
        events.push_back("extra");
    }
    // Compares just the first prefix.size() characters. With "end A_root", "end A_child" and "end
    // B_root" recorded, Count("end A_") gives 2, while Count("end") gives 3.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& e : events)
            n += e.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

// The model is gone when this returns, so tests instance from the record alone. The parsed element
// is read before the next Parse call replaces it.
NodeParameters Record(const std::string& xml)
{
    OgreMaxModel model;
    NodeParameters node;
    model.LoadNode(Parse(xml), node);
    return node;
}

// Runs the static CreateNode under the root scene node. The prefix goes in front of the record's
// names, and a null existing node makes CreateNode create the top node itself.
void Instance(const NodeParameters& record, Ogre::SceneManager* sm, const std::string& prefix, Recorder* callback,
              unsigned options = 0, Ogre::SceneNode* existing = nullptr)
{
    // The initialisers are positional, so a change in the field order of Instancing has to be
    // followed here.
    OgreMaxModel::Instancing how{nullptr, sm, callback, "General", nullptr};
    OgreMaxModel::CreateNode(record, sm->getRootSceneNode(), prefix, options, existing, how);
}

// Two nodes, one light and one animation with a single track on the root. The event counts below
// depend on exactly this shape.
const char* kAnimated = R"(<node name="root"><position x="5"/>
    <light name="lamp"/>
    <animations><animation name="spin" length="2"><keyframe time="1"/></animation></animations>
    <node name="child"/></node>)";
} // namespace

TEST(ModelInstance, TwoPrefixesGiveTwoNamedSets)
{
    Ogre::SceneManager* sm = scene_test::FreshSceneManager();
    // One record serves both instances. Ogre refuses duplicate names within a scene manager, so
    // the prefix is what lets the second instance be created at all.
    NodeParameters record = Record(kAnimated);
    Recorder r;
    Instance(record, sm, "A_", &r);
    Instance(record, sm, "B_", &r);
    for (const char* p : {"A_", "B_"})
    {
        const std::string prefix = p;
        EXPECT_TRUE(sm->hasSceneNode(prefix + "root"));
        EXPECT_TRUE(sm->hasSceneNode(prefix + "child"));
        EXPECT_TRUE(sm->hasLight(prefix + "lamp"));
        EXPECT_TRUE(sm->hasAnimation(prefix + "spin"));
        EXPECT_TRUE(sm->hasAnimationState(prefix + "spin"));
    }
    // Nodes open before their transform and close after their subtree.
    EXPECT_EQ(r.events.front(), "begin A_root");
    // One end for root and one for child. The B_ instance does not match the prefix.
    EXPECT_EQ(r.Count("end A_"), 2);
}

TEST(ModelInstance, ExistingAnimationIsSkippedButInitialStateIsIdentity)
{
    Ogre::SceneManager* sm = scene_test::FreshSceneManager();
    // Takes the very name that "spin" gets under the prefix "A_", so the instance finds the
    // animation already there. Creating an animation does not create a state for it.
    sm->createAnimation("A_spin", 1.0f);
    Recorder r;
    Instance(Record(kAnimated), sm, "A_", &r);
    EXPECT_EQ(r.Count("track"), 0);
    EXPECT_EQ(r.Count("state"), 0);
    EXPECT_FALSE(sm->hasAnimationState("A_spin"));
    Ogre::SceneNode* root = sm->getSceneNode("A_root");
    EXPECT_EQ(root->getPosition(), Ogre::Vector3(5, 0, 0));
    // Ogre puts an animated node back to its initial state before applying tracks. The zero is set
    // even though this animation was skipped, so a track added later starts from the parent's
    // origin and not from x = 5.
    EXPECT_EQ(root->getInitialPosition(), Ogre::Vector3::ZERO);
}

TEST(ModelInstance, SkipAnimationStatesKeepsTracks)
{
    Ogre::SceneManager* sm = scene_test::FreshSceneManager();
    Recorder r;
    Instance(Record(kAnimated), sm, "A_", &r, OgreMaxModel::SkipAnimationStates);
    EXPECT_EQ(r.Count("track A_root"), 1);
    EXPECT_EQ(r.Count("state"), 0);
    // The animation and its track are complete. Without a state nothing plays until a caller
    // creates one.
    EXPECT_TRUE(sm->hasAnimation("A_spin"));
    EXPECT_FALSE(sm->hasAnimationState("A_spin"));
}

TEST(ModelInstance, ExistingNodeTakesTheTransformWithoutNodeEvents)
{
    Ogre::SceneManager* sm = scene_test::FreshSceneManager();
    Ogre::SceneNode* existing = sm->getRootSceneNode()->createChildSceneNode("Given");
    const NodeParameters record = Record(R"(<node name="root"><position x="3"/><node name="kid"/></node>)");
    Recorder r;
    Instance(record, sm, "A_", &r, 0, existing);
    EXPECT_EQ(existing->getPosition(), Ogre::Vector3(3, 0, 0));
    // The caller's own node gets no begin or end, so just the child that was created here reports.
    // It is checked before the second instance adds to the same recorder.
    EXPECT_EQ(r.events, (std::vector<std::string>{"begin A_kid", "end A_kid"}));

    Ogre::SceneNode* other = sm->getRootSceneNode()->createChildSceneNode("Other");
    // A new prefix is needed because A_kid still lives in this scene manager. The flag leaves the
    // given node where the caller put it, at zero, and the x of 3 is dropped.
    Instance(record, sm, "B_", &r, OgreMaxModel::SkipRootTransform, other);
    EXPECT_EQ(other->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(sm->getSceneNode("B_kid")->getPosition(), Ogre::Vector3::ZERO);
}

TEST(ModelInstance, ObjectsAlwaysReportExtraDataNodesOnlyWithData)
{
    Ogre::SceneManager* sm = scene_test::FreshSceneManager();
    Recorder r;
    Instance(Record(R"(<node name="plain"><light name="l"/></node>)"), sm, "A_", &r);
    // The node has no id or other extra data, so the single entry comes from the light, which has
    // none in the file either.
    ASSERT_EQ(r.extra.size(), 1u);
    EXPECT_EQ(r.extra[0]->object, sm->getLight("A_l"));
    // The light's extra data comes before its own event.
    EXPECT_EQ(r.events, (std::vector<std::string>{"begin A_plain", "extra", "light A_l", "end A_plain"}));

    // Starts both lists afresh, or the light's entry would still be at index 0.
    r = Recorder();
    Instance(Record(R"(<node name="tagged" id="9"/>)"), sm, "B_", &r);
    ASSERT_EQ(r.extra.size(), 1u);
    // An id is enough to give the node extra data. It holds no objects, so the one entry is the
    // node's own.
    EXPECT_EQ(r.extra[0]->node, sm->getSceneNode("B_tagged"));
}

TEST(ModelInstance, BillboardsFallBackToTheSetsDimensionsAndCoordinates)
{
    Ogre::SceneManager* sm = scene_test::FreshSceneManager();
    Recorder r;
    // The first billboard has width 0 and a texture rectangle whose left equals its right, so both
    // are empty. The second has a full size and a rectangle covering the left half.
    Instance(Record(R"(<node name="n"><billboardSet name="bs" width="4" height="6">
        <billboard width="0" height="3"><texCoordRectangle left="0.5" right="0.5" top="0" bottom="1"/></billboard>
        <billboard width="2" height="3"><texCoordRectangle left="0" right="0.5" top="0" bottom="1"/></billboard>
        </billboardSet></node>)"),
             sm, "A_", &r);
    Ogre::BillboardSet* set = sm->getBillboardSet("A_bs");
    ASSERT_EQ(set->getNumBillboards(), 2);
    // One zero side is enough: the height of 3 is dropped as well and the set's 4 by 6 applies.
    EXPECT_FALSE(set->getBillboard(0)->hasOwnDimensions());
    EXPECT_FALSE(set->getBillboard(0)->isUseTexcoordRect());
    EXPECT_TRUE(set->getBillboard(1)->hasOwnDimensions());
    EXPECT_FLOAT_EQ(set->getBillboard(1)->getOwnWidth(), 2);
    ASSERT_TRUE(set->getBillboard(1)->isUseTexcoordRect());
    // FloatRect takes left, top, right, bottom, which is not the order of the attributes in the
    // XML above.
    EXPECT_EQ(set->getBillboard(1)->getTexcoordRect(), Ogre::FloatRect(0, 0, 0.5f, 1));
    EXPECT_EQ(r.Count("billboards A_bs"), 1);
}

TEST(ModelInstance, MeshEventOnlyForTheInstanceThatLoadedIt)
{
    Ogre::SceneManager* sm = scene_test::FreshSceneManager();
    // Meshes belong to the global mesh manager and outlive a scene manager, so an earlier test may
    // have left the barrel loaded. Without the removal neither instance would load it and the
    // count would be 0.
    if (Ogre::MeshPtr loaded = Ogre::MeshManager::getSingleton().getByName(kBarrel, "General"))
        Ogre::MeshManager::getSingleton().remove(loaded);
    const NodeParameters record =
        Record(std::string(R"(<node name="n"><entity name="e" meshFile=")") + kBarrel + R"("/></node>)");
    Recorder r;
    Instance(record, sm, "A_", &r);
    Instance(record, sm, "B_", &r);
    // A_ loads the mesh and reports it. B_ finds it loaded and reports just its entity.
    EXPECT_EQ(r.Count("mesh "), 1);
    EXPECT_EQ(r.Count("entity A_e"), 1);
    EXPECT_EQ(r.Count("entity B_e"), 1);
}
