#pragma once
// The engine sounds of the cars, one per car object, so the car entity can
// keep its engine sound behind plain calls (it passes itself as the key and
// a view of itself the engine sound reads):
//
//   create:  VX::Audio::CreateEngineSound(this, std::make_unique<MyView>(this), CarAudioScript(car));
//   reload:  VX::Audio::ReloadEngineSound(this);          // CVehicle::LoadDefinition
//   step:    VX::Audio::UpdateEngineSound(this, dt);      // CVehicle::UpdateFixedStep
//   looped:  VX::Audio::EngineSoundLooped(this);          // CVehicle::OnEngineSoundLoop
//   destroy: VX::Audio::DestroyEngineSound(this);
#include "GameEngine/Audio/CarEngineSound.h"

#include <memory>
#include <string>

namespace VX
{
namespace Audio
{
void CreateEngineSound(const void* car, std::unique_ptr<IEngineSoundCar> view, const std::string& configPath);
void ReloadEngineSound(const void* car);
void UpdateEngineSound(const void* car, float dt);
void EngineSoundLooped(const void* car);
void DestroyEngineSound(const void* car);
CCarEngineSound* GetEngineSound(const void* car);
// The stream looped: every car's engine sound re-evaluates its state
// (there is one car, the player's).
void EngineSoundsLooped();
} // namespace Audio
} // namespace VX
