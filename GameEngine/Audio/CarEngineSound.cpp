/*
 * Picks the engine recording from the car's throttle and motion with a state machine. Update turns
 * the input into an event of 0 to 4 and offers a new one to the current state, whose NextState
 * names the follower; entering a state plays its recording on the gapless stream.
 * OnEngineSoundLoop offers the last accepted event again, which is how a held throttle climbs
 * through the gears. Beside this runs mCrossFade, a rev value of 0 to 1 that decides which gear to
 * return to after the throttle was off. Reload fills the gears and recordings both rely on.
 */
#include "GameEngine/Audio/CarEngineSound.h"

#include "GameEngine/Audio/AudioLog.h"
#include "GameEngine/Audio/SoundLibrary.h"

#include <OgreDataStream.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
int Sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

// The table of next states by state and event (0 no throttle, 1 throttle
// forward, 2 braking, 3 reversing, 4 throttle against the motion).
template <int Id>
class CState : public CCEState
{
public:
    CState() : CCEState(Id) {}
    int NextState(const CCarEngineSound& snd, int event) const override;
};

// Dereferences the car. The states ask for the speed on events 1 and 3 only, which
// ComputeInputEvent does not give without a car.
float Speed(const CCarEngineSound& s) { return s.GetCar().GetForwardSpeed(); }

template <>
int CState<CES_Start>::NextState(const CCarEngineSound&, int e) const
{
    // Without throttle the first event equals the initial last event 0 and is not offered, so the
    // start recording runs until the loop callback leads to idle.
    const int next[] = {CES_Idle, CES_FirstGear, CES_Idle, CES_ReverseAcc, CES_Idle};
    return e >= 0 && e <= 4 ? next[e] : GetId();
}

template <>
int CState<CES_Idle>::NextState(const CCarEngineSound& s, int e) const
{
    // At a speed of 5 the throttle stays in idle, at 7 it goes to first gear. Answering the own
    // state means no change.
    if (e == 1)
        return Speed(s) > 6.67f ? CES_FirstGear : CES_Idle;
    if (e == 3)
        return Speed(s) < -6.67f ? CES_ReverseAcc : CES_Idle;
    return CES_Idle;
}

template <>
int CState<CES_FirstGear>::NextState(const CCarEngineSound& s, int e) const
{
    float t = s.GetStateTime();
    switch (e)
    {
    // A short touch of the throttle skips the decay: released after 0.15 it goes straight to idle,
    // after 0.3 to the slow decay.
    case 0: return t > 0.2f ? CES_ThrottleOffSlow : CES_Idle;
    // Event 1 usually arrives here from the loop callback. At a speed of 8 it falls back to idle,
    // and the next loop enters first gear again, as 8 is above 6.67.
    case 1: return Speed(s) > 10.0f ? CES_SecondGear : CES_Idle;
    case 2:
    case 4: return t > 0.1f ? CES_ThrottleOffFast : CES_Idle;
    case 3: return CES_ReverseAcc;
    default: return GetId();
    }
}

// Shared by second gear, third gear and the top-speed loop; "up" is where a held throttle leads.
// The top-speed loop passes itself, so ChangeState refuses and the state stays.
int GearUp(int id, int e, int up)
{
    switch (e)
    {
    case 0: return CES_ThrottleOffSlow;
    case 1: return up;
    case 2:
    case 4: return CES_ThrottleOffFast;
    case 3: return CES_ReverseAcc;
    default: return id;
    }
}

template <>
int CState<CES_SecondGear>::NextState(const CCarEngineSound&, int e) const
{
    return GearUp(GetId(), e, CES_ThirdGear);
}

template <>
int CState<CES_ThirdGear>::NextState(const CCarEngineSound&, int e) const
{
    return GearUp(GetId(), e, CES_ThirdGearTopSpeedLoop);
}

template <>
int CState<CES_ThirdGearTopSpeedLoop>::NextState(const CCarEngineSound&, int e) const
{
    return GearUp(GetId(), e, CES_ThirdGearTopSpeedLoop);
}

// Shared by both decays. With the throttle left alone, the slow decay lasts until the loop
// callback offers event 0 again and then goes to idle; braking keeps the fast decay in place.
int ThrottleOff(const CCarEngineSound& s, int id, int e)
{
    switch (e)
    {
    case 0: return CES_Idle;
    case 1: return s.GearStateForCrossFade();
    case 2:
    case 4: return CES_ThrottleOffFast;
    case 3: return CES_ReverseAcc;
    default: return id;
    }
}

template <>
int CState<CES_ThrottleOffSlow>::NextState(const CCarEngineSound& s, int e) const
{
    return ThrottleOff(s, GetId(), e);
}

template <>
int CState<CES_ThrottleOffFast>::NextState(const CCarEngineSound& s, int e) const
{
    return ThrottleOff(s, GetId(), e);
}

// Shared by both reverse states: a held reverse goes from the acceleration to the loop at the loop
// point and then stays there.
int Reverse(int id, int e)
{
    switch (e)
    {
    case 0: return CES_ThrottleOffSlow;
    case 1: return CES_SecondGear;
    case 2:
    case 4: return CES_ThrottleOffFast;
    case 3: return CES_ReverseLoop;
    default: return id;
    }
}

template <>
int CState<CES_ReverseAcc>::NextState(const CCarEngineSound&, int e) const
{
    return Reverse(GetId(), e);
}

template <>
int CState<CES_ReverseLoop>::NextState(const CCarEngineSound&, int e) const
{
    return Reverse(GetId(), e);
}

bool ReadText(const std::string& path, std::string& text)
{
    // Resource groups come first; a name not found there, or an Ogre exception, falls through to a
    // plain file of that path.
    if (auto* rgm = Ogre::ResourceGroupManager::getSingletonPtr())
    {
        try
        {
            if (rgm->resourceExistsInAnyGroup(path))
            {
                text = rgm->openResource(path, Ogre::RGN_AUTODETECT)->getAsString();
                return true;
            }
        }
        catch (const Ogre::Exception&)
        {
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}
} // namespace

void CCEState::Enter(CCarEngineSound& sound)
{
    CSoundLibrary* lib = CSoundLibrary::Get();
    if (!lib || !lib->FindAudioResourceByName(kEngineStreamSound))
    {
        if (lib && lib->IsDeviceOpen())
            VX::Audio::LogOnce("gapless-support", "Error: IsGaplessPlaybackSupported - false", true);
        // Taken even though nothing plays; a request left standing would cross-fade a later change
        // that came from the loop callback.
        sound.TakeCrossFadeRequest();
        return;
    }
    bool request = sound.TakeCrossFadeRequest();
    std::string recording = sound.GetSoundForState(GetId());
    // A state without a recording keeps the stream on the last one.
    if (!recording.empty())
        lib->PlayGaplessStream(kEngineStreamSound, recording, "earsNode", request);
}

void CCarEngineSoundStateGlobal::Execute(CCarEngineSound& sound)
{
    int event = sound.ComputeInputEvent();
    // The event is remembered only when the state changed. A refused one is offered again on the
    // next Update, which lets idle wait for the car to gain speed.
    if (event != mLastEvent && sound.ChangeState(event, true))
        mLastEvent = event;
}

CCarEngineSound::CCarEngineSound(IEngineSoundCar* car, std::string configPath)
    : mMachine(new CCarEngineSoundStateMachine), mConfigPath(std::move(configPath)), mCar(car)
{
}

CCarEngineSound::~CCarEngineSound() = default;

bool CCarEngineSound::Reload()
{
    // The state machine is left alone, so new recordings are heard from the next state change on.
    mConfig.Clear();
    mCrossFade = 0.0f;
    mLastLongitudinal = 0.0f;
    mCrossFadeRequest = false;
    std::string text, error;
    std::vector<std::string> warnings;
    // A failed read skips the parser and leaves the error empty, which selects the "cannot read"
    // message below.
    bool ok = ReadText(mConfigPath, text) && ParseCarEngineSoundConfig(text, mConfigPath, mConfig, &error, &warnings);
    if (!ok)
    {
        VX::Audio::Log("Engine sound: " + (error.empty() ? "cannot read " + mConfigPath : error) +
                           "; using the default gears",
                       true);
        // A failed parse may have filled part of the configuration.
        mConfig.Clear();
        mConfig.SetDefaultGears();
    }
    for (const std::string& w : warnings)
        VX::Audio::Log("Engine sound: " + w);
    return ok;
}

std::unique_ptr<ICEState> CCarEngineSound::CreateState(int s)
{
    switch (s)
    {
    case CES_Start: return std::unique_ptr<ICEState>(new CState<CES_Start>);
    case CES_Idle: return std::unique_ptr<ICEState>(new CState<CES_Idle>);
    case CES_FirstGear: return std::unique_ptr<ICEState>(new CState<CES_FirstGear>);
    case CES_SecondGear: return std::unique_ptr<ICEState>(new CState<CES_SecondGear>);
    case CES_ThirdGear: return std::unique_ptr<ICEState>(new CState<CES_ThirdGear>);
    case CES_ThirdGearTopSpeedLoop: return std::unique_ptr<ICEState>(new CState<CES_ThirdGearTopSpeedLoop>);
    case CES_ThrottleOffSlow: return std::unique_ptr<ICEState>(new CState<CES_ThrottleOffSlow>);
    case CES_ThrottleOffFast: return std::unique_ptr<ICEState>(new CState<CES_ThrottleOffFast>);
    case CES_ReverseAcc: return std::unique_ptr<ICEState>(new CState<CES_ReverseAcc>);
    case CES_ReverseLoop: return std::unique_ptr<ICEState>(new CState<CES_ReverseLoop>);
    default: return nullptr;
    }
}

const char* CCarEngineSound::StateName(int s)
{
    // The order must follow ECarEngineSoundState, and the names are also the keys of the
    // configuration's sounds.
    static const char* const names[] = {"CES_Start",      "CES_Idle",          "CES_FirstGear",
                                        "CES_SecondGear", "CES_ThirdGear",     "CES_ThirdGearTopSpeedLoop",
                                        "CES_ThrottleOffSlow", "CES_ThrottleOffFast", "CES_ReverseAcc",
                                        "CES_ReverseLoop"};
    return s >= 0 && s <= 9 ? names[s] : "";
}

void CCarEngineSound::Update(float dt)
{
    // The machine starts on the first Update, not in the constructor. The global state is made
    // after Enter, and until it exists OnEngineSoundLoop does nothing.
    if (!mMachine->current)
    {
        mMachine->current = CreateState(CES_Start);
        mMachine->stateTime = 0.0f;
        mMachine->current->Enter(*this);
        mMachine->global.reset(new CCarEngineSoundStateGlobal);
    }
    ICEState* before = mMachine->current.get();
    mMachine->global->Execute(*this);
    mMachine->current->Execute(*this, dt);
    // ChangeState has zeroed the time of a new state, so dt is added only to one that stayed.
    // Comparing pointers works because the new state is allocated before the old one is freed.
    if (mMachine->current.get() == before)
        mMachine->stateTime += dt;

    float l = mCar ? mCar->GetLongitudinalVelocity() : 0.0f;
    // Zero is a sign of its own, so stopping and pulling away reset the value as well as reversing
    // does.
    if (Sign(l) != Sign(mLastLongitudinal))
        mCrossFade = 0.0f;
    mLastLongitudinal = l;
    UpdateCrossFade(dt);
}

const EngineSoundGear* CCarEngineSound::Gear(int n) const
{
    // A configuration with fewer gears lends its highest one to the
    // states above it.
    if (mConfig.gears.empty())
        return nullptr;
    // n counts from 1. With two gears, n = 4 gives min(3, 1) = 1, the second gear.
    size_t i = std::min(size_t(n - 1), mConfig.gears.size() - 1);
    return &mConfig.gears[i];
}

void CCarEngineSound::UpdateCrossFade(float dt)
{
    int s = GetState();
    switch (s)
    {
    case CES_FirstGear:
    case CES_SecondGear:
    case CES_ThirdGear:
    case CES_ThirdGearTopSpeedLoop:
        if (const EngineSoundGear* g = Gear(s - CES_FirstGear + 1))
            mCrossFade += g->speedApproachFactor * dt;
        break;
    // From 0.6 the slow decay reaches 0 after 6 units of dt, the fast one after 1.2. Idle keeps
    // the value, while start and reverse drop it to 0.
    case CES_ThrottleOffSlow: mCrossFade -= 0.1f * dt; break;
    case CES_ThrottleOffFast: mCrossFade -= 0.5f * dt; break;
    case CES_Idle: break;
    default: mCrossFade = 0.0f; break;
    }
    mCrossFade = std::max(0.0f, std::min(1.0f, mCrossFade));
}

int CCarEngineSound::GearStateForCrossFade() const
{
    const int states[] = {CES_FirstGear, CES_SecondGear, CES_ThirdGear, CES_ThirdGearTopSpeedLoop};
    // The first match wins, so the gears need rising maxSpeed values on the scale of mCrossFade.
    // With 0.3, 0.6 and 1.0, a value of 0.5 gives index 1, second gear.
    for (size_t i = 0; i < mConfig.gears.size(); ++i)
        if (mConfig.gears[i].maxSpeed >= mCrossFade)
            return i < 4 ? states[i] : CES_Idle;
    // Revs above every gear: the highest configured gear.
    if (mConfig.gears.empty())
        return CES_Idle;
    return mConfig.gears.size() <= 4 ? states[mConfig.gears.size() - 1] : CES_Idle;
}

std::string CCarEngineSound::GetSoundForStateName(const std::string& name) const
{
    auto it = mConfig.sounds.find(name);
    // An unknown name gives an empty string, which Enter takes as a state without a recording.
    return it == mConfig.sounds.end() ? std::string() : it->second;
}

std::string CCarEngineSound::GetSoundForState(int state) const { return GetSoundForStateName(StateName(state)); }

bool CCarEngineSound::TakeCrossFadeRequest()
{
    bool r = mCrossFadeRequest;
    mCrossFadeRequest = false;
    return r;
}

int CCarEngineSound::ComputeInputEvent() const
{
    if (!mCar)
        return 0;
    float throttle = mCar->GetThrottle();
    bool forward = mCar->IsMovingForward();
    // A car at rest does not count as moving forward: throttle from standstill gives 4, which
    // start and idle answer with idle, until the car rolls and it becomes 1.
    if (throttle > 0.0f)
        return forward ? 1 : 4;
    if (throttle < 0.0f)
        return forward ? 2 : 3;
    return 0;
}

bool CCarEngineSound::ChangeState(int event, bool crossFade)
{
    if (!mMachine->current)
        return false;
    int n = mMachine->current->NextState(*this, event);
    if (n == mMachine->current->GetId())
        return false;
    std::unique_ptr<ICEState> next = CreateState(n);
    if (!next)
        return false;
    // Set before Enter, which takes the request and passes it to the stream.
    if (crossFade)
        mCrossFadeRequest = true;
    mMachine->current->Exit(*this);
    // The id is read before the move below, which destroys the old state.
    mMachine->previous = mMachine->current->GetId();
    mMachine->current = std::move(next);
    mMachine->current->Enter(*this);
    // Reset after Enter, so during Enter GetStateTime still gives the time of the old state.
    mMachine->stateTime = 0.0f;
    return true;
}

void CCarEngineSound::OnEngineSoundLoop()
{
    // Uses the last accepted event, not the present input; the recordings join at the loop point,
    // so no cross-fade is requested.
    if (mMachine->global)
        ChangeState(mMachine->global->GetLastEvent(), false);
}
