#pragma once
// World entities that react to the player's car: pickups, collision blocks,
// zombie zones, the game finish, rescue points and safe houses. The physics
// volume reports the car entering and leaving; the game world offers the car
// each frame to the triggers near it.
#include "GameEngine/Entities/WorldEntity.h"
#include "GameEngine/Frontend/HudSources.h"
#include "Platform/Physics/RigidBody.h"

#include <limits>
#include <list>
#include <vector>
#include <string>

namespace Ogre
{
class SceneManager;
}

class CTrigger : public CWorldEntity, public VX::Physics::TriggerCallback, public VX::Hud::IHudObjective
{
public:
    static constexpr int kTriggerGroup = 5;
    static constexpr int kCarActorGroup = 6;
    static constexpr float kNodeHeight = 5.0f;

    CTrigger();
    ~CTrigger() override;

    void Update(float dt) override {}
    bool HandleMessage(const Telegram& msg) override { return false; }
    virtual void OnVehicleNear(CWorldEntity* car) = 0;
    virtual void Hide();
    virtual void Show();

    Ogre::Vector3 GetObjectivePosition() const override { return GetPosition(); }
    void onTrigger(VX::Physics::Trigger* trigger, VX::Physics::RigidBody* other, int event) override;

    void CreateSphereShape(float radius);
    void CreateBoxShape(float sizeX, float sizeZ, bool solid);
    void FitBoxShapeToMesh();

    bool IsActive() const { return m_active; }
    bool GetRemoveMe() const { return m_removeMe; }
    void SetRemoveMe(bool on) { m_removeMe = on; }
    bool IsVehicleInside() const { return m_vehicleInside; }
    void SetVehicleInside(bool on) { m_vehicleInside = on; }

protected:
    // A node under the root at (x, 5, z), identity orientation, bound to this.
    Ogre::SceneNode* CreateNode(const std::string& name, double x, double z);
    // A mesh entity of the node's name attached to the node (pickups).
    void AttachMesh(const std::string& mesh);
    // The pickup's common condition: active, the car, the car inside.
    bool CarTakes(const CWorldEntity* car) const;
    Ogre::SceneManager* Scene() const;
    // The car came into the volume at least this long ago and stayed. The
    // volume may reach beyond the distance at which the car is offered to
    // the trigger, so the time out of it cannot be seen from there alone.
    bool CarInsideFor(double seconds) const;

    bool m_active = true;
    bool m_removeMe = false;
    bool m_vehicleInside = false;
    double m_enteredAt = -std::numeric_limits<double>::infinity();
};

// The game world's list holds world entities; every one is a CTrigger.
struct MissionShape;
// The shapes of a mission's trigger element: boxes (never solid here) and
// spheres; the last one made is the trigger's volume.
void AddMissionShapes(CTrigger& trigger, const std::vector<MissionShape>& shapes, bool solid = false);

using TriggerList = std::list<CWorldEntity*>;

// The game world's trigger list: used-up triggers are queued for deletion,
// the others updated, in list order.
void UpdateTriggers(TriggerList& triggers, float dt);
// Offers the car to every trigger within 200 units on the ground.
void NotifyTriggersNearVehicle(TriggerList& triggers, CWorldEntity* car);
// Queues and drops every trigger whose alive flag is clear.
void RemoveInactiveTriggers(TriggerList& triggers);
// Queues every trigger and empties the list.
void ClearTriggerList(TriggerList& triggers);
