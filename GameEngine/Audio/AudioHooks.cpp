#include "GameEngine/Audio/AudioHooks.h"

namespace VX
{
namespace Audio
{
AudioHooks& GetAudioHooks()
{
    static AudioHooks hooks;
    return hooks;
}
} // namespace Audio
} // namespace VX
