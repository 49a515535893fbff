/*
 * Gives a car its skid marks, turning wheel bones and spotlights, and removes them again. For each
 * tyre it creates a mark and frame controllers that read the tyre through weak pointers, so the
 * visuals follow the physics without keeping tyres alive. Lights are read from the car file at
 * construction but created only once the car is built. Nodes and lights are remembered by name,
 * because the scene may destroy them before this object does, and the destructor looks them up
 * first.
 */
#include "GameEngine/Effects/CarEffectsAttacher.h"

#include "GameEngine/CarPhysics/Tire.h"
#include "GameEngine/Effects/Skidmark.h"
#include "GameEngine/Scene/PlaneShadowCameraSetup.h"
#include "GameEngine/Vehicle/CarFileDocument.h"

#include <OgreBone.h>
#include <OgreControllerManager.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreShadowCameraSetup.h>
#include <OgreSkeletonInstance.h>
#include <tinyxml.h>

#include <cmath>

namespace
{
// Every tyre slipping past either limit lays rubber; exactly at a limit it
// still grips.
constexpr float kSkidSlipRatio = 0.4f;
constexpr float kSkidSlipAngle = 0.6f;
// Marks are laid just above the road in the car's frame (its origin is on
// the ground); a tyre's own position is its strut mount, well above it.
constexpr float kSkidHeight = 0.5f;
} // namespace

// Shared by marks and lights across attachers and never reset here, so names stay unique when a
// car is rebuilt.
int& EffectsNameCounter()
{
    static int counter = 0;
    return counter;
}

// The name is copied while the mark is alive, so later lookups need not touch a pointer that may
// dangle.
SkidmarkOnOffControllerValue::SkidmarkOnOffControllerValue(Ogre::SceneManager* sceneManager, Skidmark* skidmark,
                                                           std::weak_ptr<ITire> tire)
    : m_sceneManager(sceneManager), m_skidmark(skidmark), m_name(skidmark->getName()), m_tire(std::move(tire))
{
}

bool SkidmarkOnOffControllerValue::IsSkidding(float slipRatio, float slipAngle)
{
    // With a slip ratio of -0.5 the mark is laid even at slip angle 0, as signs are dropped.
    return std::fabs(slipRatio) > kSkidSlipRatio || std::fabs(slipAngle) > kSkidSlipAngle;
}

Skidmark* SkidmarkOnOffControllerValue::GetSkidmark() const
{
    // The scene is asked by name and type before the stored pointer is handed out; callers must
    // take null as a mark already destroyed.
    if (!m_sceneManager->hasMovableObject(m_name, Skidmark::FACTORY_TYPE))
        return nullptr;
    return m_skidmark;
}

// The passed frame time is ignored; the controller only serves to run this once a frame.
void SkidmarkOnOffControllerValue::setValue(Ogre::Real)
{
    std::shared_ptr<ITire> tire = m_tire.lock();
    Skidmark* skid = GetSkidmark();
    if (!tire || !skid)
        return;
    if (Ogre::Node* node = skid->getTrackedNode())
    {
        // The tracked node hangs under the car node, so the tyre's car-local position can be set
        // unchanged apart from its height.
        Ogre::Vector3 p = tire->GetPosition();
        p.y = kSkidHeight;
        node->setPosition(p);
    }
    if (IsSkidding(tire->GetSlipRatio(), tire->GetSlipAngle()))
        skid->StartSegment();
    else
        skid->StopSegment();
}

WheelBoneControllerValue::WheelBoneControllerValue(Ogre::Entity* carEntity, std::weak_ptr<ITire> tire,
                                                   const std::string& boneName)
    : m_tire(std::move(tire)), m_boneName(boneName)
{
    // Throws the engine's own error when the skeleton has no such bone.
    m_bone = carEntity->getSkeleton()->getBone(boneName);
    // Keeps skeletal animation from overwriting the orientation set each frame.
    m_bone->setManuallyControlled(true);
}

void WheelBoneControllerValue::setValue(Ogre::Real frameTime)
{
    std::shared_ptr<ITire> tire = m_tire.lock();
    if (!tire)
        return;
    // At 40 rad/s and a 0.02 s frame the wheel gains 0.8 rad; from 6.0 that makes 6.8, wrapped to
    // about 0.52.
    m_spin += static_cast<float>(tire->GetAngularVelocity() * frameTime);
    while (m_spin >= Ogre::Math::TWO_PI)
        m_spin -= Ogre::Math::TWO_PI;
    // The rightmost rotation applies first: the wheel spins about its own axle, then steering and
    // suspension turn the whole. The orientation is set from the total angle, so no rounding
    // builds up in the quaternion.
    m_bone->setOrientation(tire->GetOrientation() *
                           Ogre::Quaternion(Ogre::Radian(m_spin), Ogre::Vector3::NEGATIVE_UNIT_Z));
}

CarEffectsAttacher::CarEffectsAttacher(Ogre::SceneManager* sceneManager, Ogre::SceneNode* carNode,
                                       Ogre::Entity* carEntity, const std::string& carFilePath)
    : m_carEntity(carEntity), m_carFilePath(carFilePath), m_sceneManager(sceneManager), m_carNode(carNode)
{
    LoadLights();
}

CarEffectsAttacher::~CarEffectsAttacher()
{
    // Null once the controller manager has been shut down; the scene objects are still removed
    // then.
    Ogre::ControllerManager* controllers = Ogre::ControllerManager::getSingletonPtr();
    // Marks go before their controllers, because the controller's value object is what finds the
    // mark.
    for (Ogre::Controller<Ogre::Real>* c : m_skidControllers)
    {
        auto* value = static_cast<SkidmarkOnOffControllerValue*>(c->getDestination().get());
        // A skid mark whose wheel node went first has already gone.
        if (Skidmark* skid = value->GetSkidmark())
        {
            if (Ogre::SceneNode* node = skid->getParentSceneNode())
                node->detachAllObjects();
            m_sceneManager->destroyMovableObject(skid);
        }
        if (controllers)
            controllers->destroyController(c);
    }
    for (Ogre::Controller<Ogre::Real>* c : m_wheelControllers)
        if (controllers)
            controllers->destroyController(c);
    // The strips' own nodes, and the wheel nodes and lights on the car: a
    // rebuilt car model makes new ones, so the old ones must not stay.
    for (const std::string& name : m_skidNodes)
        if (m_sceneManager->hasSceneNode(name))
            m_sceneManager->destroySceneNode(name);
    // Wheel nodes are removed only after the marks that track them.
    for (const std::string& name : m_wheelNodes)
        if (m_sceneManager->hasSceneNode(name))
            m_sceneManager->destroySceneNode(name);
    for (const std::string& name : m_lightNames)
        if (m_sceneManager->hasLight(name))
            m_sceneManager->destroyLight(name);
}

void CarEffectsAttacher::OnTireCreated(std::shared_ptr<Tire> tire)
{
    std::shared_ptr<TireUserData> data = tire->GetUserData();
    AttachToTire(tire, data ? data->boneName : std::string());
}

void CarEffectsAttacher::AttachToTire(const std::shared_ptr<ITire>& tire, const std::string& boneName)
{
    // A reference, so the increment below reaches the shared counter; until then the mark and its
    // two nodes share one number.
    int& counter = EffectsNameCounter();
    Ogre::NameValuePairList params;
    params["numberOfChains"] = "100";
    params["maxElements"] = "80";
    auto* skid = static_cast<Skidmark*>(m_sceneManager->createMovableObject(
        "CarEffectsAttacher_car_skidmark_" + std::to_string(counter), Skidmark::FACTORY_TYPE, &params));
    // The marks stay in world space, on a node of their own.
    Ogre::SceneNode* skidNode = m_sceneManager->getRootSceneNode()->createChildSceneNode(skid->getName() + "_node");
    skidNode->attachObject(skid);
    m_skidNodes.push_back(skidNode->getName());

    Ogre::Vector3 p = tire->GetPosition();
    p.y = kSkidHeight;
    // Being a child of the car node, this node carries the mark's track point along with the car.
    Ogre::SceneNode* wheelNode = m_carNode->createChildSceneNode(skid->getName() + "_wheel", p);
    m_wheelNodes.push_back(wheelNode->getName());
    skid->addNode(wheelNode);
    skid->setMaterialName("Decals/skidmarks01");

    Ogre::ControllerManager& cm = Ogre::ControllerManager::getSingleton();
    // The controller holds the value object through a shared pointer and calls it with the frame
    // time every frame.
    m_skidControllers.push_back(cm.createFrameTimePassthroughController(
        Ogre::ControllerValueRealPtr(new SkidmarkOnOffControllerValue(m_sceneManager, skid, tire))));
    // Advanced before the early return, so a tyre on a mesh without a skeleton still uses up its
    // name.
    ++counter;
    // A mesh whose skeleton did not load still drives; its wheels stay put.
    if (!m_carEntity || !m_carEntity->getSkeleton())
    {
        Ogre::LogManager::getSingleton().logError("Car mesh " +
                                                  (m_carEntity ? m_carEntity->getMesh()->getName() : std::string("?")) +
                                                  " has no skeleton: its wheels will not turn");
        return;
    }
    m_wheelControllers.push_back(cm.createFrameTimePassthroughController(
        Ogre::ControllerValueRealPtr(new WheelBoneControllerValue(m_carEntity, tire, boneName))));
}

void CarEffectsAttacher::OnCarBuilt(std::shared_ptr<ICarPhysics>, CarPhysicsBuilder&)
{
    CreateLights();
}

void CarEffectsAttacher::CreateLights()
{
    int& counter = EffectsNameCounter();
    for (const CarLightParams& p : m_lights)
    {
        Ogre::Light* light = m_sceneManager->createLight("CarEffectsAttacher_car_light_" + std::to_string(counter));
        light->setType(Ogre::Light::LT_SPOTLIGHT);
        light->setDirection(p.direction.normalisedCopy());
        light->setDiffuseColour(p.diffuse);
        light->setPosition(p.position);
        m_carNode->attachObject(light);
        light->setCastShadows(true);
        // The file gives degrees. One angle serves for the inner and outer cone, so the beam has a
        // hard edge without falloff.
        const Ogre::Radian angle = Ogre::Degree(p.innerAngle);
        light->setSpotlightInnerAngle(angle);
        light->setSpotlightOuterAngle(angle);
        // Shadows reach as far as the light itself.
        light->setShadowFarDistance(p.range);
        light->setAttenuation(p.range, p.constant, p.linear, p.quadratic);
        light->setCustomShadowCameraSetup(Ogre::ShadowCameraSetupPtr(new VX::DefaultShadowCameraSetup()));
        m_lightNames.push_back(light->getName());
        ++counter;
    }
}

void CarEffectsAttacher::LoadLights()
{
    m_lights.clear();
    TiXmlDocument document;
    // A file that fails to load leaves the list empty, and the car is built without lights.
    if (LoadCarFileDocument(m_carFilePath, document))
        m_lights = ReadLights(document);
}

std::list<CarLightParams> CarEffectsAttacher::ReadLights(const TiXmlDocument& document)
{
    std::list<CarLightParams> lights;
    const TiXmlElement* root = document.FirstChildElement("car");
    // Each step passes null on, so a file without a car or lights element yields an empty list.
    const TiXmlElement* block = root ? root->FirstChildElement("lights") : nullptr;
    const TiXmlElement* light = block ? block->FirstChildElement("light") : nullptr;
    auto f = [](const TiXmlElement* e, const char* a) {
        return static_cast<float>(CarFileReal(e, a, 0.0));
    };
    // A light that lacks an attribute takes 0 for it.
    for (; light; light = light->NextSiblingElement())
    {
        CarLightParams p;
        const TiXmlElement* e = light->FirstChildElement("position");
        p.position = Ogre::Vector3(f(e, "x"), f(e, "y"), f(e, "z"));
        e = light->FirstChildElement("color");
        p.diffuse = Ogre::ColourValue(f(e, "r"), f(e, "g"), f(e, "b"), 1);
        e = light->FirstChildElement("direction");
        p.direction = Ogre::Vector3(f(e, "x"), f(e, "y"), f(e, "z"));
        e = light->FirstChildElement("attenuation");
        p.range = f(e, "range");
        p.constant = f(e, "const");
        p.linear = f(e, "linear");
        p.quadratic = f(e, "quadratic");
        p.innerAngle = f(light->FirstChildElement("angle"), "inner");
        lights.push_back(p);
    }
    return lights;
}
