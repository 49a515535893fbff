#pragma once
// Building a car's model and controller from its car file (loaded from the
// engine's default resource group).
#include "GameEngine/CarPhysics/CarPhysicsBuilder.h"
#include "GameEngine/CarPhysics/ICarPhysics.h"
#include "GameEngine/CarPhysics/ICarPhysicsController.h"

#include <memory>
#include <string>

// Reads the "physics" block into the builder, loads the car's cooked hull
// ("ogre:Meshes/Cars/<name>_c1.nxs") and builds the model.
std::shared_ptr<ICarPhysics> LoadCarPhysics(CarPhysicsBuilder& builder, const std::string& carFilePath);
std::shared_ptr<ICarPhysics> LoadCarPhysics(const std::shared_ptr<CarPhysicsBuilder>& builder,
                                            const std::string& carFilePath);
// A keyboard controller tuned by the "physics_controller" block.
std::shared_ptr<ICarPhysicsController> LoadCarPhysicsController(std::shared_ptr<ICarPhysics> car,
                                                                const std::string& carFilePath);
