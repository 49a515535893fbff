/*
 * Runs the car model: setters store the driver's input or pass it to the tyres, and Simulate turns
 * it into forces on the body behind the bridge. Within a step the engine and gearbox advance
 * first, the struts push, the tyres run their sub-steps on the fake body, and one summed force and
 * torque follow. During the sub-steps useFakeBody makes the motion getters answer from the copy.
 * Steering, brake and handbrake reach only tyres already added, so AddTire comes before input.
 */
#include "GameEngine/CarPhysics/CarPhysics.h"

#include "GameEngine/CarPhysics/ICarPhysicsLogWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

CarPhysics::CarPhysics(std::shared_ptr<IPhysicsSystemBridge> bridge, std::shared_ptr<IEngine> engine,
                       std::shared_ptr<ITransmission> transmission)
    : engine(std::move(engine)), transmission(std::move(transmission)), bridge(std::move(bridge)),
      fakeBody(std::make_shared<VX::Physics::FakeBody>())
{
    // The parameter of the same name has been moved from and is null, so this-> is needed to reach
    // the member.
    this->bridge->SetCarPhysics(this);
}

CarPhysics::~CarPhysics()
{
    // The bridge may outlive the model (the player car keeps it); it must
    // not run a model that is gone.
    if (auto* abstract = dynamic_cast<PhysicsSystemBridgeAbstract*>(bridge.get()))
    {
        // Cleared only if the bridge still points here; a newer model may have registered on it
        // since.
        if (abstract->GetCarPhysics() == this)
            abstract->SetCarPhysics(nullptr);
    }
}

void CarPhysics::SetSteering(float value)
{
    for (auto& t : tyres)
        t.first->SetSteering(value);
}

void CarPhysics::SetThrottle(float value)
{
    // Not clamped; the sign later picks forward or reverse.
    throttle = std::isfinite(value) ? value : 0.0f;
}

void CarPhysics::SetBrake(float value)
{
    // The finite test comes first because clamp would pass NaN through. An infinite value gives 0,
    // not 1.
    const float b = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    for (auto& t : tyres)
        t.first->SetBrake(b);
    braking = b > 0.0f;
}

void CarPhysics::SetHandbrake(int state)
{
    for (auto& t : tyres)
        t.first->SetHandbrake(state != 0);
    handbrake = state;
}

Ogre::Vector3 CarPhysics::GetLinearVelocity()
{
    return useFakeBody ? fakeBody->linearVelocity : bridge->GetLinearVelocity();
}

Ogre::Quaternion CarPhysics::GetOrientation()
{
    return useFakeBody ? fakeBody->orientation : bridge->GetOrientation();
}

Ogre::Vector3 CarPhysics::GetPosition()
{
    return useFakeBody ? fakeBody->position : bridge->GetPosition();
}

Ogre::Vector3 CarPhysics::GetLocalPointVelocity(const Ogre::Vector3& localPoint)
{
    return useFakeBody ? fakeBody->GetPointVelocity(localPoint) : bridge->GetLocalPointVelocity(localPoint);
}

float CarPhysics::GetMaxWheelRpm()
{
    float best = 0.0f;
    for (auto& t : tyres)
    {
        const float rpm = t.first->GetRpm();
        // Compares sizes but keeps the sign: 300 and -450 give -450. Without tyres the result is
        // 0.
        if (std::fabs(rpm) > std::fabs(best))
            best = rpm;
    }
    return best;
}

void CarPhysics::AddTire(std::shared_ptr<Tire> tire, std::shared_ptr<IDamper> damper)
{
    tyres.emplace_back(std::move(tire), std::move(damper));
}

void CarPhysics::AddThruster(std::shared_ptr<Thruster> thruster)
{
    thrusters.push_back(std::move(thruster));
}

void CarPhysics::PrimeFakeBody(float mass, const Ogre::Vector3& inertia)
{
    VX::Physics::FakeBody& b = *fakeBody;
    b.orientation = bridge->GetOrientation();
    b.mass = mass;
    b.SetPrincipalInertia(inertia);
    b.UpdateWorldInertia();
    b.centreOfMassOffset = bridge->GetCMassLocalPosition();
    b.SetPosition(bridge->GetPosition());
    // The last sub-step of the previous step left its force and torque here.
    b.force = Ogre::Vector3::ZERO;
    b.torque = Ogre::Vector3::ZERO;
    b.linearVelocity = bridge->GetLinearVelocity();
    b.angularVelocity = bridge->GetAngularVelocity();
}

void CarPhysics::Simulate(float dt)
{
    // The negated test also stops NaN; dt is a divisor further down.
    if (!(dt > 0.0f))
        return;
    const float m = bridge->GetMass();
    const Ogre::Vector3 inertia = bridge->GetMassSpaceInertia();

    // All four values are read before either Update, so engine and gearbox both work from the
    // previous step's state, and the tyres get the output torque from before this step's gearbox
    // update.
    const float wheelRpm = GetMaxWheelRpm();
    const float engineRpm = transmission->GetEngineRpm();
    const float engineTorque = engine->GetTorque();
    const float outputTorque = transmission->GetOutputTorque();

    driveMode = ITransmission::MODE_IDLE;
    // Any braking keeps the gearbox idle, whatever the throttle.
    if (!braking)
    {
        if (throttle < 0.0f)
            driveMode = ITransmission::MODE_REVERSE;
        else if (throttle > 0.0f)
            driveMode = ITransmission::MODE_FORWARD;
    }
    engine->Update(dt, throttle, engineRpm);
    transmission->Update(dt, wheelRpm, engineTorque, driveMode);

    // The struts act once per step, outside the tyre average.
    for (auto& t : tyres)
    {
        t.second->Update();
        bridge->AddForceAtLocalPos(t.second->GetForce(), t.second->GetLocalPosition());
    }

    PrimeFakeBody(m, inertia);
    useFakeBody = true;
    const float s = fakeBody->linearVelocity.length();
    // The sub-step grows with speed between dt/164 and dt/41: at speed 10 it is dt/82. The weights
    // w therefore add up to 1 from speed 20 upwards, to 0.5 at 10 and to 0.25 at 5 or below.
    const float h = std::clamp(0.05f * s * dt / SUB_STEPS, dt / (4 * SUB_STEPS), dt / SUB_STEPS);
    subStep = h;
    const float w = h / dt;

    Ogre::Vector3 F = Ogre::Vector3::ZERO, T = Ogre::Vector3::ZERO;
    for (int i = 0; i < SUB_STEPS; ++i)
    {
        // Read again in each pass, since Integrate has moved the copy.
        const Ogre::Quaternion q = GetOrientation();
        const Ogre::Vector3 p = GetPosition();
        const Ogre::Vector3 c = fakeBody->worldCentreOfMass;
        Ogre::Vector3 Fs = Ogre::Vector3::ZERO, Ts = Ogre::Vector3::ZERO;
        for (auto& t : tyres)
        {
            Tire& tyre = *t.first;
            const Ogre::Quaternion tq = q * tyre.GetOrientation();
            const Ogre::Vector3 tyreLocal = tyre.GetPosition();
            const Ogre::Vector3 wheel = q * tyreLocal + p;
            const Ogre::Vector3 v = fakeBody->GetWorldPointVelocity(wheel);
            tyre.Update(h, v, tq);
            tyre.SetDriveTorque(tyre.GetTorqueDistribution() * outputTorque);
            const Ogre::Vector3 mountLocal = t.second->GetLocalPosition();
            // The velocity is taken at the wheel but the force acts at the strut's mount; when
            // both points are equal, the rotation is not repeated.
            const Ogre::Vector3 mount = mountLocal == tyreLocal ? wheel : q * mountLocal + p;
            // Ground resistance is subtracted per tyre, so its total grows with the number of
            // tyres.
            const Ogre::Vector3 Ft =
                tq.xAxis() * tyre.LongitudinalForce() + tq.zAxis() * tyre.LateralForce() - v * groundResistance;
            Ts += (mount - c).crossProduct(Ft);
            Fs += Ft;
        }
        F += w * Fs;
        T += w * Ts;
        // The copy gets the full, unweighted tyre force. Gravity, air and struts are left out of
        // it.
        fakeBody->force = Fs;
        fakeBody->torque = Ts;
        fakeBody->Integrate(h);
    }
    useFakeBody = false;
    // Kept before air resistance and gravity join F.
    lastTireForce = F;
    lastTireTorque = T;

    const bool log = static_cast<bool>(CarPhysicsLogWriter());
    if (log)
        WriteForceLine("Combined tires force ", F);
    const Ogre::Vector3 V = bridge->GetLinearVelocity();
    // Grows with the square of the speed: twice as fast means four times the drag.
    F += -V * V.length() * airResistance;
    if (log)
        WriteForceLine("Combined tires force with air res ", F);

    for (auto& thruster : thrusters)
        thruster->Apply(thrustersPower);

    // Gravity is an acceleration, hence the mass. Build turns off the scene's own gravity, so it
    // is not counted twice.
    F += gravity * m;
    bridge->AddForce(F);
    bridge->AddTorque(T);
    if (log)
        WriteDebugInfo();
}

void CarPhysics::WriteForceLine(const char* label, const Ogre::Vector3& force)
{
    // Logs only the part along the car's x axis, then the same value divided by the 20 units of a
    // metre: 4000 is followed by 200.
    const float along = force.dotProduct(bridge->GetOrientation().xAxis());
    char line[160];
    std::snprintf(line, sizeof line, "%-40s%10.2f ( %8.2f ) ", label, along, along * 0.05f);
    CarPhysicsLog(line);
}

void CarPhysics::WriteDebugInfo()
{
    // Tested again because this method is public and can be called outside Simulate.
    if (!CarPhysicsLogWriter())
        return;
    char line[256];
    std::snprintf(line, sizeof line, "%-30s%10.2f %10.2f", "Engine RPM/torque is ", GetEngineRpm(),
                  engine->GetTorque());
    CarPhysicsLog(line);
    std::snprintf(line, sizeof line, "%-30s%10.2f %10.2f", "Transmission out RPM/torque is ", GetMaxWheelRpm(),
                  transmission->GetOutputTorque());
    CarPhysicsLog(line);
    const Ogre::Vector3 v = GetLinearVelocity();
    std::snprintf(line, sizeof line, "%-30s%8.2f %8.2f %8.2f ( %6.2f )", "Car long velocity:  ", v.x, v.y, v.z,
                  v.length() * 0.05f);
    CarPhysicsLog(line);
    for (size_t i = 0; i < tyres.size(); ++i)
    {
        Tire& t = *tyres[i].first;
        std::snprintf(line, sizeof line, "Tire no %zu info - long,lat,omega,longF,Fd", i);
        CarPhysicsLog(line);
        // The column headed "Fd" holds the lateral force.
        std::snprintf(line, sizeof line, "%8.2f %8.2f %8.2f %10.2f %10.2f", t.GetSlipRatio(), t.GetSlipAngle(),
                      t.GetAngularVelocity(), t.LongitudinalForce(), t.LateralForce());
        CarPhysicsLog(line);
    }
}
