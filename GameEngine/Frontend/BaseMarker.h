#pragma once
// Objective markers: the icons at the screen border that point to
// objectives out of view. The HUD creates and destroys their elements; the
// marker keeps them together with a small state machine that makes rescue
// icons blink while their hideout is under attack and greys them while the
// car is full.
#include "GameEngine/Entities/StateMachine.h"

#include <memory>

namespace VX
{
namespace Hud
{
class IHudElement;
class IHudOverlay;
class IHudObjective;
} // namespace Hud
} // namespace VX

struct MarkerElements
{
    VX::Hud::IHudOverlay* overlay = nullptr;
    VX::Hud::IHudElement* iconPanel = nullptr;
    VX::Hud::IHudElement* healthBar = nullptr;
    VX::Hud::IHudElement* survivorsText = nullptr;
    VX::Hud::IHudElement* distanceText = nullptr;
};

class CBaseMarker
{
public:
    CBaseMarker(const MarkerElements& elements, VX::Hud::IHudObjective* objective);
    virtual ~CBaseMarker();
    CBaseMarker(const CBaseMarker&) = delete;
    CBaseMarker& operator=(const CBaseMarker&) = delete;

    virtual bool IsRescueMarker() const { return false; }

    void Update(float dt) { m_stateMachine->Update(dt); }
    CStateMachine<CBaseMarker>& GetStateMachine() { return *m_stateMachine; }

    VX::Hud::IHudOverlay* overlay;
    VX::Hud::IHudElement* iconPanel;
    VX::Hud::IHudElement* healthBar;
    VX::Hud::IHudElement* survivorsText;
    VX::Hud::IHudElement* distanceText;
    unsigned char blink = 0;
    VX::Hud::IHudObjective* objective;

private:
    std::unique_ptr<CStateMachine<CBaseMarker>> m_stateMachine;
};

class CMissionRescueMarker : public CBaseMarker
{
public:
    using CBaseMarker::CBaseMarker;
    bool IsRescueMarker() const override { return true; }
};
class CMissionSafeHouseMarker : public CBaseMarker
{
public:
    using CBaseMarker::CBaseMarker;
};
class CMissionZombieAreaMarker : public CBaseMarker
{
public:
    using CBaseMarker::CBaseMarker;
};
class CMissionGameFinishMarker : public CBaseMarker
{
public:
    using CBaseMarker::CBaseMarker;
};

class CMarkerStateGlobal : public IBaseState<CBaseMarker>
{
public:
    CMarkerStateGlobal() : IBaseState(-1) {}
    void Enter(CBaseMarker* marker) override;
    void Execute(CBaseMarker* marker, float dt) override;
    float GetThreshold() const { return m_threshold; }

private:
    float m_threshold = 0.9f;
};

class CBlinkMarker : public IBaseState<CBaseMarker>
{
public:
    CBlinkMarker() : IBaseState(0) {}
    void Enter(CBaseMarker* marker) override;
    void Execute(CBaseMarker* marker, float dt) override;
    void Exit(CBaseMarker* marker) override;

private:
    double m_end = 0.0;
};

class CGrayScaleMarker : public IBaseState<CBaseMarker>
{
public:
    CGrayScaleMarker() : IBaseState(1) {}
    void Enter(CBaseMarker* marker) override;
    void Execute(CBaseMarker* marker, float dt) override;
    void Exit(CBaseMarker* marker) override;
};
