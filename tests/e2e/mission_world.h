#pragma once
// The mission tests' fixture: the headless game mode for each test, its
// engine holding the city's descriptions for the fixtures that ask for the
// city.
#include "common/HeadlessGame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

class MissionWorld : public ::testing::Test, public VX::Test::HeadlessGame
{
protected:
    using VX::Test::HeadlessGame::Run;
    static void SetUpTestSuite()
    {
        VX::Test::HeadlessGameEngine::Prepare() = VX::Test::HeadlessGameEngine::LinkCityDescriptions;
    }
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }
};
