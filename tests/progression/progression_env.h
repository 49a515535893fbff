#pragma once
// Shared set-up of the progression tests: one headless engine root whose
// default group holds the game's media and this folder's data files, and a
// fresh per-user folder and working folder for each save-file test.
#include "../resources/headless_root.h"
#include "tests/common/FileBytes.h"
#include "tests/common/MapSettings.h"

#include "Platform/System/SettingsAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

// $XDG_DATA_HOME and the working folder inside a fresh temporary folder:
// <root>/xdg (the per-user folder is <root>/xdg/Vorlanx) and <root>/work,
// so the old save location "../Save" is <root>/Save.
class SaveFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path UserSaveFile() const { return m_root / "xdg" / "Vorlanx" / "Save" / "PlayerInfo.sav"; }
    std::filesystem::path OldSaveFile() const { return m_root / "Save" / "PlayerInfo.sav"; }

    std::filesystem::path m_root;
    MapSettings m_settings;

private:
    std::filesystem::path m_oldWorkingFolder;
    std::string m_oldXdg;
    bool m_hadXdg = false;
};

using VX::Test::ReadBytes;
using VX::Test::WriteBytes;
