#pragma once
// A car's engine sound: a state machine over the car's throttle and motion
// that picks the engine recording (idle, three gears, top-speed loop, two
// throttle-off decays, reverse) played on the one gapless stream
// "carengine_gapless". A change driven by the driver's input cross-fades;
// one driven by the recording reaching its loop point joins without one.
//
// The car is reached through IEngineSoundCar so the engine sound does not
// depend on the car entity; the player's car implements it and calls
// Update each fixed step, OnEngineSoundLoop when the stream loops and
// Reload when it reads its definition.
#include "GameEngine/Audio/CarEngineSoundConfig.h"

#include <memory>
#include <string>

class IEngineSoundCar
{
public:
    virtual ~IEngineSoundCar() = default;
    // CVehicle::GetForwardSpeed: velocity along the car's forward axis.
    virtual float GetForwardSpeed() const = 0;
    // The controller's throttle (negative: brake / reverse).
    virtual float GetThrottle() const = 0;
    // The car node's forward axis dotted with the normalised 2-D velocity
    // is above 0 (a car at rest is not moving forward).
    virtual bool IsMovingForward() const = 0;
    // The car physics' velocity along its forward axis (sign changes reset
    // the rev value).
    virtual float GetLongitudinalVelocity() const = 0;
};

enum ECarEngineSoundState
{
    CES_Start = 0,
    CES_Idle = 1,
    CES_FirstGear = 2,
    CES_SecondGear = 3,
    CES_ThirdGear = 4,
    CES_ThirdGearTopSpeedLoop = 5,
    CES_ThrottleOffSlow = 6,
    CES_ThrottleOffFast = 7,
    CES_ReverseAcc = 8,
    CES_ReverseLoop = 9,
};

class CCarEngineSound;

// One engine state: its number and where an input event takes it.
class ICEState
{
public:
    explicit ICEState(int id) : mId(id) {}
    virtual ~ICEState() = default;
    int GetId() const { return mId; }
    virtual int NextState(const CCarEngineSound& sound, int event) const = 0;
    virtual void Enter(CCarEngineSound& sound) = 0;
    virtual void Execute(CCarEngineSound&, float) {}
    virtual void Exit(CCarEngineSound&) {}

private:
    int mId;
};

// Every engine state plays its recording on entry.
class CCEState : public ICEState
{
public:
    using ICEState::ICEState;
    void Enter(CCarEngineSound& sound) override;
};

// The global state: turns input into events and offers each new one.
class CCarEngineSoundStateGlobal
{
public:
    void Execute(CCarEngineSound& sound);
    int GetLastEvent() const { return mLastEvent; }

private:
    int mLastEvent = 0;
};

class CCarEngineSoundStateMachine
{
public:
    std::unique_ptr<ICEState> current;
    int previous = -1;
    std::unique_ptr<CCarEngineSoundStateGlobal> global;
    float stateTime = 0.0f;
};

class CCarEngineSound
{
public:
    CCarEngineSound(IEngineSoundCar* car, std::string configPath);
    ~CCarEngineSound();

    // Reads the configuration file again; answers whether it was read (a
    // missing or broken file leaves the default gears and no sounds).
    bool Reload();
    void Update(float dt);

    // CVehicle::ChangeEngineSoundState: whether the state changed.
    bool ChangeState(int event, bool crossFade);
    // CVehicle::OnEngineSoundLoop: the last accepted event, no cross-fade.
    void OnEngineSoundLoop();

    int ComputeInputEvent() const;
    int GearStateForCrossFade() const;
    std::string GetSoundForState(int state) const;
    std::string GetSoundForStateName(const std::string& name) const;
    static const char* StateName(int state);
    static std::unique_ptr<ICEState> CreateState(int state);

    int GetState() const { return mMachine->current ? mMachine->current->GetId() : -1; }
    float GetStateTime() const { return mMachine->stateTime; }
    float GetCrossFade() const { return mCrossFade; }
    void SetCrossFade(float v) { mCrossFade = v; }
    bool TakeCrossFadeRequest();
    const IEngineSoundCar& GetCar() const { return *mCar; }
    const CarEngineSoundConfig& GetConfig() const { return mConfig; }
    CarEngineSoundConfig& GetConfig() { return mConfig; }
    const std::string& GetConfigPath() const { return mConfigPath; }
    int GetLastAcceptedEvent() const { return mMachine->global ? mMachine->global->GetLastEvent() : 0; }

private:
    void UpdateCrossFade(float dt);
    const EngineSoundGear* Gear(int n) const;

    std::unique_ptr<CCarEngineSoundStateMachine> mMachine;
    float mCrossFade = 0.0f;
    float mLastLongitudinal = 0.0f;
    bool mCrossFadeRequest = false;
    CarEngineSoundConfig mConfig;
    std::string mConfigPath;
    IEngineSoundCar* mCar;
};
