/*
 * Each state is a short-lived object whose Enter sets its deadlines, whose Execute compares them
 * with the game clock and whose Exit undoes its HUD changes. States keep only their own timers, so
 * what must outlast a switch belongs to the mission, the HUD or PlayerInfo. Two base classes hold
 * shared behaviour: one for hints that repeat, one for the closing wait of a mission.
 */
#pragma once
// The mission's states: the global rule check, the guidance shown on the HUD
// and the two end states that pay out, save and hand back to the application.
#include "GameEngine/Entities/StateMachine.h"

class CMission;

// The ids are what IsInState compares, so every state needs its own; the global rule check tells
// the end states apart by them.
enum EMissionStateId
{
    MISSION_STATE_GLOBAL = -1,
    MISSION_STATE_START = 0,
    MISSION_STATE_DUMMY = 1,
    MISSION_STATE_BLINK_OBJECTIVE_MARKERS = 2,
    MISSION_STATE_NO_MORE_CIVILIANS = 4,
    MISSION_STATE_CAR_IS_FULL = 5,
    MISSION_STATE_RESCUE_OTHERS = 6,
    MISSION_STATE_TUTORIAL_SAFE_HOUSE_MARKER = 7,
    MISSION_STATE_FAILED = 8,
    MISSION_STATE_COMPLETED = 9,
    MISSION_STATE_TUTORIAL_DIALOGUE = 10,
    MISSION_STATE_ALL_DEAD_BUT_SUCCESS = 11
};

using CMissionState = IBaseState<CMission>;

// Needs no Enter or Exit because it keeps nothing between frames: every verdict is worked out
// afresh from the mission and the current state.
class CMissionStateGlobal : public CMissionState
{
public:
    CMissionStateGlobal() : CMissionState(MISSION_STATE_GLOBAL) {}
    void Execute(CMission* mission, float dt) override;
};

// A placeholder that lasts until its first Execute, so that the timer of CMissionStart begins with
// play.
class CMissionDummyState : public CMissionState
{
public:
    CMissionDummyState() : CMissionState(MISSION_STATE_DUMMY) {}
    void Execute(CMission* mission, float dt) override;
};

// Waits 1 s, then gives way to the blinking markers; the survivor tip is shown on the way out.
class CMissionStart : public CMissionState
{
public:
    CMissionStart() : CMissionState(MISSION_STATE_START) {}
    void Enter(CMission* mission) override;
    void Execute(CMission* mission, float dt) override;
    void Exit(CMission* mission) override;

private:
    // Game-clock second at which the state ends, not a remaining time.
    double m_end = 0;
};

// Blinks the rescue icons for 3 s and then leaves no state in its place.
class CBlinkObjectiveMarkers : public CMissionState
{
public:
    CBlinkObjectiveMarkers() : CMissionState(MISSION_STATE_BLINK_OBJECTIVE_MARKERS) {}
    void Enter(CMission* mission) override;
    void Execute(CMission* mission, float dt) override;
    void Exit(CMission* mission) override;

private:
    double m_end = 0;
};

// First step of the tutorial chain; it lasts as long as the dialogue picture and keeps the
// safe-house icons visible meanwhile.
class CTutorialDialogue : public CMissionState
{
public:
    CTutorialDialogue() : CMissionState(MISSION_STATE_TUTORIAL_DIALOGUE) {}
    void Enter(CMission* mission) override;
    void Execute(CMission* mission, float dt) override;
    void Exit(CMission* mission) override;

private:
    double m_end = 0;
};

// Second step of the tutorial chain: shows the base-direction tip for 10 s if it is new, then
// chooses the hint that follows.
class CTutorialSafeHouseMarker : public CMissionState
{
public:
    CTutorialSafeHouseMarker() : CMissionState(MISSION_STATE_TUTORIAL_SAFE_HOUSE_MARKER) {}
    void Enter(CMission* mission) override;
    void Execute(CMission* mission, float dt) override;
    void Exit(CMission* mission) override;

private:
    double m_end = 0;
};

// Shows its message, blinks the safe-house icons for 3 s and repeats both
// every 30 s (car full, nobody left to rescue).
class CRepeatingHintState : public CMissionState
{
public:
    void Enter(CMission* mission) override;
    void Execute(CMission* mission, float dt) override;
    void Exit(CMission* mission) override;

protected:
    CRepeatingHintState(int id, int messageId, float seconds) : CMissionState(id), m_message(messageId), m_seconds(seconds)
    {
    }

private:
    int m_message;
    float m_seconds;
    // Clock time of the next reminder, always set 30 s ahead.
    double m_repeat = 0;
    // Clock time at which the blinking stops; 0 once it has stopped.
    double m_blinkEnd = 0;
};

// Message 7 is kCarFullDriveBase in MissionStates.cpp, shown for 6 s each time; the two numbers
// must be kept in step by hand.
class CCarIsFull : public CRepeatingHintState
{
public:
    CCarIsFull() : CRepeatingHintState(MISSION_STATE_CAR_IS_FULL, 7, 6) {}
};

// Message 10 is kNoMoreCivilians, shown for 3 s each time.
class CNoMoreCivliansToRescue : public CRepeatingHintState
{
public:
    CNoMoreCivliansToRescue() : CRepeatingHintState(MISSION_STATE_NO_MORE_CIVILIANS, 10, 3) {}
};

// Shown while survivors wait and the car is not known to be full.
class CRescueOthers : public CMissionState
{
public:
    CRescueOthers() : CMissionState(MISSION_STATE_RESCUE_OTHERS) {}
    void Enter(CMission* mission) override;
    void Execute(CMission* mission, float dt) override;
    void Exit(CMission* mission) override;

private:
    double m_blinkEnd = 0;
};

class CMissionAllDeadButSuccess : public CMissionState
{
public:
    CMissionAllDeadButSuccess() : CMissionState(MISSION_STATE_ALL_DEAD_BUT_SUCCESS) {}
    void Enter(CMission* mission) override;
    void Execute(CMission* mission, float dt) override;
    void Exit(CMission* mission) override;

private:
    double m_end = 0;
};

// The two end states: a message and a sound on entry; after the final
// mission the white screen fades in; once the wait is over, one hand-over to
// the application.
class CMissionEndState : public CMissionState
{
public:
    void Execute(CMission* mission, float dt) override;

protected:
    using CMissionState::CMissionState;
    // Called at most once per state object, after the wait; a derived class puts its bookkeeping
    // and the call to the application here.
    virtual void HandOver(CMission* mission) = 0;

    // Every derived Enter must set this, since at 0 the wait would count as over on the first
    // Execute.
    double m_end = 0;

private:
    float m_whiteAlpha = 0;
    bool m_handedOver = false;
};

// Saves nothing and gives no rewards.
class CMissionFailed : public CMissionEndState
{
public:
    CMissionFailed() : CMissionEndState(MISSION_STATE_FAILED) {}
    void Enter(CMission* mission) override;

private:
    void HandOver(CMission* mission) override;
};

// Its HandOver is the one that advances the player to the next mission.
class CMissionComplited : public CMissionEndState
{
public:
    CMissionComplited() : CMissionEndState(MISSION_STATE_COMPLETED) {}
    void Enter(CMission* mission) override;

private:
    void HandOver(CMission* mission) override;
};
