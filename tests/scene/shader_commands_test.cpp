// Shader defines from the shadow setting, and the shadow commands' replies
// that need no scene.
#include "GameEngine/Scene/ShaderConfiguratorCallback.h"
#include "GameEngine/Scene/ShadowCommands.h"
#include "GameEngine/Scene/ShadowSettings.h"

#include <gtest/gtest.h>

TEST(ShaderConfigurator, DefinesFollowTheShadowType)
{
    struct Case
    {
        const char* program;
        const char* shadowType;
        const char* defines;
    };
    // 4Lights with Soft gives a count of 4 with PCF on, and 1Light with Normal keeps shadows but
    // leaves PCF at 0. The match is case-sensitive, so "soft" gets the same shadow defines as
    // None. The last four rows must give an empty string: a two-digit count, a leading X/, a
    // trailing 2 and a different program name.
    const Case cases[] = {
        {"Talvor/UnifiedPhongShadowedFP_4Lights_HLSL", "Soft", "MAX_LIGHTS_COUNT=4,NO_SHADOW=0,PCF=1"},
        {"Talvor/UnifiedPhongShadowedFP_4Lights_HLSL", "None", "MAX_LIGHTS_COUNT=4,NO_SHADOW=1,PCF=0"},
        {"Talvor/UnifiedPhongShadowedVP_1Light_GLSL", "Normal", "MAX_LIGHTS_COUNT=1,NO_SHADOW=0,PCF=0"},
        {"Talvor/UnifiedPhongShadowedVP_1Light_GLSL", "soft", "MAX_LIGHTS_COUNT=1,NO_SHADOW=1,PCF=0"},
        {"Talvor/UnifiedPhongShadowedFP_12Lights_GLSL", "Soft", ""},
        {"X/Talvor/UnifiedPhongShadowedFP_1Light_GLSL", "Soft", ""},
        {"Talvor/UnifiedPhongShadowedFP_1Light_GLSL2", "Soft", ""},
        {"Talvor/ShadowMap/CasterVP", "Soft", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(VX::ShaderConfiguratorCallback::DefinesFor(c.program, c.shadowType), c.defines) << c.program;
}

TEST(ShadowCommands, UsageAndGameModeReplies)
{
    // Hands out a null settings pointer, so the replies below must come about without any settings
    // to act on.
    auto none = []() { return std::shared_ptr<VX::ShadowSettings>(); };
    EXPECT_EQ(VX::RunShadowCommand({"show_shadows"}, none), "show_shadows <0|1> - Show/Hide shadows <0|1>");
    EXPECT_EQ(VX::RunShadowCommand({"shadow_extension_distance", "1", "2"}, none),
              "shadow_extension_distance - Set shadow extension distance  <value>");
    EXPECT_EQ(VX::RunShadowCommand({"shadow_plane_distances", "0"}, none),
              "shadow_plane_distances - Set shadow plane min and max distance <min> <max>");
    // The argument count is right here, so the command gets past its usage reply and stops at the
    // null settings.
    EXPECT_EQ(VX::RunShadowCommand({"shadow_lookat_distance", "5"}, none), "Command is valid only in game mode");
}
