#include "progression_env.h"

#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Mission/MissionServices.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/Save/PlayerInfo.h"

namespace
{
using MissionSave = SaveFolderTest;

// A completed mission whose save cannot be written keeps the game running
// and the progress in memory, and the next save writes it.
TEST_F(MissionSave, AFailedSaveKeepsTheGameRunningAndTheProgress)
{
    GetPlayerInfo().SetCash(4321);
    // The old location without its "../Save" folder: the file cannot be made.
    EXPECT_NO_THROW(MissionHost::GetGameServices().SaveGame());
    EXPECT_FALSE(std::filesystem::exists(OldSaveFile()));
    EXPECT_EQ(GetPlayerInfo().GetCash(), 4321);

    m_settings.SetSetting("AppDataSaveLocation", "1");
    MissionHost::GetGameServices().SaveGame();
    ASSERT_TRUE(std::filesystem::exists(UserSaveFile()));
    PlayerInfo loaded;
    GetGameDataSerializer().Load(loaded);
    EXPECT_EQ(loaded.GetCash(), 4321);
}
} // namespace
