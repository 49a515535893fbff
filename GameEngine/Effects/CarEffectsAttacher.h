#pragma once
// The car's looks that follow its physics: a skid mark and a wheel-bone
// controller per tyre and the spot lights of the car file. Handed to the
// car builder as its callback; the builder calls it per tyre and once when
// the car is complete.
#include "GameEngine/CarPhysics/CarPhysicsBuilder.h"

#include <OgreColourValue.h>
#include <OgreController.h>
#include <OgreVector.h>

#include <list>
#include <memory>
#include <string>

namespace Ogre
{
class Bone;
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre
class ITire;
class Skidmark;
class TiXmlDocument;

// One spot light of a car file, in car space.
struct CarLightParams
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 direction = Ogre::Vector3::ZERO;
    float range = 0, constant = 0, linear = 0, quadratic = 0;
    Ogre::ColourValue diffuse = Ogre::ColourValue(0, 0, 0, 1);
    float innerAngle = 0; // degrees
};

// Program-wide counter behind the names of skid marks and car lights: every
// name stays unique over the whole run.
int& EffectsNameCounter();

// Each frame: follows its tyre with the skid mark's node and starts or stops
// the skid from the tyre's slip.
class SkidmarkOnOffControllerValue : public Ogre::ControllerValue<Ogre::Real>
{
public:
    SkidmarkOnOffControllerValue(Ogre::SceneManager* sceneManager, Skidmark* skidmark, std::weak_ptr<ITire> tire);
    Ogre::Real getValue() const override { return 0; }
    void setValue(Ogre::Real frameTime) override;
    // The skid mark while it still exists (it goes with its tracked node).
    Skidmark* GetSkidmark() const;

    static bool IsSkidding(float slipRatio, float slipAngle);

private:
    Ogre::SceneManager* m_sceneManager;
    Skidmark* m_skidmark;
    std::string m_name;
    std::weak_ptr<ITire> m_tire;
};

// Each frame: spins the wheel's bone with the tyre and turns it with the
// steering.
class WheelBoneControllerValue : public Ogre::ControllerValue<Ogre::Real>
{
public:
    WheelBoneControllerValue(Ogre::Entity* carEntity, std::weak_ptr<ITire> tire, const std::string& boneName);
    Ogre::Real getValue() const override { return 0; }
    void setValue(Ogre::Real frameTime) override;
    float GetSpinAngle() const { return m_spin; }
    Ogre::Bone* GetBone() const { return m_bone; }

private:
    std::weak_ptr<ITire> m_tire;
    std::string m_boneName;
    Ogre::Bone* m_bone;
    float m_spin = 0;
};

class CarEffectsAttacher final : public ICarPhysicsBuilder_Callback
{
public:
    CarEffectsAttacher(Ogre::SceneManager* sceneManager, Ogre::SceneNode* carNode, Ogre::Entity* carEntity,
                       const std::string& carFilePath);
    ~CarEffectsAttacher();
    CarEffectsAttacher(const CarEffectsAttacher&) = delete;
    CarEffectsAttacher& operator=(const CarEffectsAttacher&) = delete;

    void OnTireCreated(std::shared_ptr<Tire> tire) override;
    void OnThrusterCreated(std::shared_ptr<Thruster>) override {}
    void OnCarBuilt(std::shared_ptr<ICarPhysics> car, CarPhysicsBuilder& builder) override;

    // The same for any tyre and a given bone name (tests, other car models).
    void AttachToTire(const std::shared_ptr<ITire>& tire, const std::string& boneName);
    void CreateLights();

    void LoadLights();
    static std::list<CarLightParams> ReadLights(const TiXmlDocument& document);

    const std::list<CarLightParams>& GetLights() const { return m_lights; }
    const std::list<Ogre::Controller<Ogre::Real>*>& GetSkidControllers() const { return m_skidControllers; }
    const std::list<Ogre::Controller<Ogre::Real>*>& GetWheelControllers() const { return m_wheelControllers; }

private:
    Ogre::Entity* m_carEntity;
    std::string m_carFilePath;
    Ogre::SceneManager* m_sceneManager;
    Ogre::SceneNode* m_carNode;
    std::list<CarLightParams> m_lights;
    std::list<Ogre::Controller<Ogre::Real>*> m_skidControllers;
    std::list<Ogre::Controller<Ogre::Real>*> m_wheelControllers;
    // What this attacher made, by name: some of it may already have gone
    // with the car's node when the attacher is released.
    std::list<std::string> m_skidNodes;
    std::list<std::string> m_wheelNodes;
    std::list<std::string> m_lightNames;
};
