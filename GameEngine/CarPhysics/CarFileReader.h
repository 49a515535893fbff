#pragma once
// Readers of a car file's "physics" and "physics_controller" blocks. Lengths
// in the file are metres (x 20 to world units), torques x 400. A missing
// element, text or string attribute raises the engine's exception naming the
// file and the element; a missing numeric attribute reads as 0.
#include "GameEngine/CarPhysics/CarPhysicsBuilder.h"
#include "GameEngine/CarPhysics/KeyboardCarPhysicsController.h"

#include <memory>
#include <string>

class TiXmlElement;
class TiXmlDocument;

// The last "/"-separated part of a path (all of it without a "/").
std::string GetCarFileName(const std::string& path);
// The car's hull resource: "ogre:Meshes/Cars/" + the file name up to its
// first "." + "_c1.nxs".
std::string GetCarCollisionMeshName(const std::string& fileName);

// Fills the builder from the "physics" block of the document's "car" root.
void ReadCarPhysicsBlock(CarPhysicsBuilder& builder, const TiXmlDocument& document, const std::string& fileName);
KeyboardCarPhysicsController::Tuning ReadCarPhysicsControllerBlock(const TiXmlDocument& document,
                                                                   const std::string& fileName);
