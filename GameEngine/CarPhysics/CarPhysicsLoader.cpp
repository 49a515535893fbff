/*
 * Builds a car model, or a keyboard controller for one, from a car file. The model path fills the
 * builder from the XML and sets the hull mesh before calling Build. The controller path parses the
 * file again by itself, so it needs only a finished car and the path, not the builder.
 */
#include "GameEngine/CarPhysics/CarPhysicsLoader.h"

#include "GameEngine/CarPhysics/CarFileReader.h"
#include "GameEngine/CarPhysics/KeyboardCarPhysicsController.h"
#include "Platform/Physics/CookedMesh.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <tinyxml.h>

std::shared_ptr<ICarPhysics> LoadCarPhysics(CarPhysicsBuilder& builder, const std::string& carFilePath)
{
    TiXmlDocument document;
    OgreMax::OgreMaxUtilities::LoadXmlDocument(carFilePath, document);
    const std::string fileName = GetCarFileName(carFilePath);
    ReadCarPhysicsBlock(builder, document, fileName);
    // The mesh name is derived from the car file's name, not read from the XML, so the two names
    // must stay in step.
    builder.hullMesh = VX::Physics::MeshManager::Get().Load(GetCarCollisionMeshName(fileName));
    return builder.Build();
}

std::shared_ptr<ICarPhysics> LoadCarPhysics(const std::shared_ptr<CarPhysicsBuilder>& builder,
                                            const std::string& carFilePath)
{
    return LoadCarPhysics(*builder, carFilePath);
}

std::shared_ptr<ICarPhysicsController> LoadCarPhysicsController(std::shared_ptr<ICarPhysics> car,
                                                                const std::string& carFilePath)
{
    TiXmlDocument document;
    OgreMax::OgreMaxUtilities::LoadXmlDocument(carFilePath, document);
    return std::make_shared<KeyboardCarPhysicsController>(
        ReadCarPhysicsControllerBlock(document, GetCarFileName(carFilePath)), std::move(car));
}
