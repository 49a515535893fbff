/*
 * Keeps one engine sound per car in a map keyed by the car's address, which serves for look-up
 * only and is never dereferenced. CreateEngineSound has to come first: until then, and after
 * DestroyEngineSound, the calls for that car do nothing.
 */
#include "GameEngine/Audio/EngineSoundRegistry.h"

#include <map>

namespace VX
{
namespace Audio
{
namespace
{
// Members are destroyed in reverse order, so the sound goes before the view whose raw pointer it
// was given.
struct Entry
{
    std::unique_ptr<IEngineSoundCar> view;
    std::unique_ptr<CCarEngineSound> sound;
};

std::map<const void*, Entry>& Entries()
{
    static std::map<const void*, Entry> entries;
    return entries;
}
} // namespace

void CreateEngineSound(const void* car, std::unique_ptr<IEngineSoundCar> view, const std::string& configPath)
{
    Entry e;
    e.sound.reset(new CCarEngineSound(view.get(), configPath));
    // Moving the unique_ptr does not move the view itself, so the pointer passed to the sound
    // stays valid.
    e.view = std::move(view);
    Entries()[car] = std::move(e);
}

CCarEngineSound* GetEngineSound(const void* car)
{
    auto it = Entries().find(car);
    return it == Entries().end() ? nullptr : it->second.sound.get();
}

void ReloadEngineSound(const void* car)
{
    if (CCarEngineSound* s = GetEngineSound(car))
        s->Reload();
}

void UpdateEngineSound(const void* car, float dt)
{
    if (CCarEngineSound* s = GetEngineSound(car))
        s->Update(dt);
}

void EngineSoundLooped(const void* car)
{
    if (CCarEngineSound* s = GetEngineSound(car))
        s->OnEngineSoundLoop();
}

void DestroyEngineSound(const void* car) { Entries().erase(car); }

void EngineSoundsLooped()
{
    for (auto& kv : Entries())
        kv.second.sound->OnEngineSoundLoop();
}
} // namespace Audio
} // namespace VX
