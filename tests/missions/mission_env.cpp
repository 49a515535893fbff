/*
 * Gives GoogleTest the shared resources to set up before any test.
 */
#include "mission_fakes.h"

namespace
{
const auto* g_env = ::testing::AddGlobalTestEnvironment(new MissionResources);
}
