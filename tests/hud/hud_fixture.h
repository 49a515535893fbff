#pragma once
// A HUD over the in-memory overlay store with the HUD scripts loaded, a
// manual clock, and a car of 500 health and four seats in the game source.
#include "mock_hud_store.h"

#include "GameEngine/Frontend/Hud.h"
#include "GameEngine/GameClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class HudFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.Install();
        store.AddHudScripts();
        VX::Hud::SetHudOverlayStore(&store);
        VX::Hud::SetHudGameSource(&source);
        source.car.exists = true;
        source.car.health = 500;
        source.car.maxHealth = 500;
        source.car.seats = 4;
        hud = std::make_unique<CHud>();
    }
    void TearDown() override
    {
        hud.reset();
        VX::Hud::SetHudOverlayStore(nullptr);
        VX::Hud::SetHudGameSource(nullptr);
        VX::SetClock(nullptr);
    }
    void Frame(float dt = 0.02f)
    {
        clock.Advance(dt);
        hud->Update(dt);
    }
    FakeHudElement& E(const std::string& n) { return store.E(n); }

    VX::ManualClock clock;
    FakeHudStore store;
    FakeHudSource source;
    std::unique_ptr<CHud> hud;
};
