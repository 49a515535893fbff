/*
 * Turns the records held by the builder into a running car model. Assemble first validates masses
 * and radii, then picks the engine and transmission from their type strings, creates the car, and
 * adds tyres and thrusters to it. The car has to exist before that last stage, because struts,
 * tyres and thrusters are constructed with a raw pointer to it. An unrecognised type string raises
 * no error here but selects the simple variant.
 */
#include "GameEngine/CarPhysics/CarPhysicsBuilder.h"

#include "GameEngine/CarPhysics/Dampers.h"
#include "GameEngine/CarPhysics/Engines.h"
#include "GameEngine/CarPhysics/Transmissions.h"
#include "GameEngine/CarPhysics/WheelInertiaBody.h"

#include <OgreException.h>

#include <cmath>

CarPhysicsBuilder::CarPhysicsBuilder(VX::Physics::Scene* scene, Ogre::SceneManager* sceneManager,
                                     Ogre::SceneNode* sceneNode)
    : scene(scene), sceneManager(sceneManager), sceneNode(sceneNode),
      callback(std::make_shared<DefaultCarPhysicsBuilder_Callback>())
{
}

CarPhysicsBuilder::~CarPhysicsBuilder() = default;

void CarPhysicsBuilder::Validate(const std::string& source) const
{
    // OGRE_EXCEPT throws, so the first bad value ends validation and later fields go unreported.
    auto refuse = [&](const std::string& field, float value) {
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "car file " + source + ": " + field + " must be above 0 (is " + std::to_string(value) + ")",
                    "CarPhysicsBuilder::Build");
    };
    // The negated comparison also catches NaN, which a plain "mass <= 0" would let through;
    // isfinite then rejects infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass))
        refuse("physics/chassis/mass", mass);
    for (size_t i = 0; i < wheels.size(); ++i)
    {
        // Wheel numbers in messages count from 1, so wheels[0] is reported as
        // "physics/wheels/wheel[1]/".
        const std::string wheel = "physics/wheels/wheel[" + std::to_string(i + 1) + "]/";
        if (!(wheels[i].mass > 0.0f) || !std::isfinite(wheels[i].mass))
            refuse(wheel + "mass", wheels[i].mass);
        if (!(wheels[i].radius > 0.0f) || !std::isfinite(wheels[i].radius))
            refuse(wheel + "radius", wheels[i].radius);
    }
}

std::shared_ptr<CarPhysics> CarPhysicsBuilder::Assemble(std::shared_ptr<IPhysicsSystemBridge> bridge,
                                                        const WheelBodyFactory& wheelBodyFactory)
{
    Validate(sourceName.empty() ? std::string("(unnamed)") : sourceName);

    std::shared_ptr<IEngine> engine;
    if (engineType == "normal")
        engine = std::make_shared<NormalEngine>(engineCharacteristic);
    else
        engine = std::make_shared<SimpleEngine>(maxTorque);

    std::shared_ptr<ITransmission> transmission;
    if (transmissionType == "automatic")
        transmission = std::make_shared<AutomaticTransmission>(gearList, upRpm, downRpm);
    else if (transmissionType == "manual")
        transmission = std::make_shared<StandardTransmission>(gearList);
    else
        transmission = std::make_shared<SimpleTransmission>();

    // The same bridge is shared by the car and its standard struts, so they all act on one rigid
    // body.
    bridge->SetCMassOffsetLocalPosition(centreOfMass);
    auto car = std::make_shared<CarPhysics>(bridge, engine, transmission);

    for (const WheelRecord& w : wheels)
    {
        // An empty factory falls back to CreateWheelBody. Either way the record's height is passed
        // first, which CreateWheelBody takes as the wheel's width.
        auto wheelBody = wheelBodyFactory ? wheelBodyFactory(w.height, w.radius, w.mass)
                                          : CreateWheelBody(w.height, w.radius, w.mass);
        std::shared_ptr<IDamper> damper;
        // A standard strut reads the car's pose through the raw pointer without keeping the car
        // alive. The fallback is given the whole chassis mass, not a share, since SimpleDamper
        // takes the quarter itself: a mass of 1000 gives 1000 * 0.25 * 196 = 49000 per wheel.
        if (w.damperType == "standard")
            damper = std::make_shared<StandardDamper>(car.get(), bridge, w.localPosition,
                                                      Ogre::Quaternion::IDENTITY, w.k, w.c, w.L);
        else
            damper = std::make_shared<SimpleDamper>(w.localPosition, Ogre::Quaternion::IDENTITY, mass);
        auto userData = std::make_shared<TireUserData>(TireUserData{w.boneName});
        auto tire = std::make_shared<Tire>(car.get(), w.radius, w.maxSteeringAngle, w.torqueDistribution,
                                           w.handbrakeSlip, w.handbrakeForce, wheelBody, damper,
                                           w.lateralCharacteristic, w.longitudinalCharacteristic, userData);
        car->AddTire(tire, damper);
        // The callback runs once the tyre is already part of the car.
        callback->OnTireCreated(tire);
    }
    for (const ThrusterRecord& t : thrusterRecords)
    {
        auto thruster = std::make_shared<Thruster>(car.get(), t.position, t.forward, t.power, t.airResistance);
        car->AddThruster(thruster);
        callback->OnThrusterCreated(thruster);
    }
    car->SetAirResistance(airResistance);
    car->SetGroundResistance(groundResistance);
    car->SetGravity(gravity);
    return car;
}

std::shared_ptr<IPhysicsSystemBridge> CarPhysicsBuilder::CreateWheelBody(float width, float radius, float wheelMass)
{
    return std::make_shared<WheelInertiaBody>(width, radius, wheelMass);
}
