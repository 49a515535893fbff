// Render textures of a scene: read before the nodes, finished after them
// (their cameras, render objects and materials may come later in the file).
#include "SceneLoader/OgreMaxScene.h"

#include "SceneLoader/SceneLimits.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreMovablePlane.h>
#include <OgrePass.h>
#include <OgreRenderTarget.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>

#include <tinyxml.h>

namespace OgreMax
{
using namespace Types;
using OgreMaxUtilities::IsNamed;

namespace
{
const Ogre::Quaternion& CubeFaceOrientation(int face)
{
    static const Ogre::Quaternion faces[6] = {
        Ogre::Quaternion(0.70710677f, 0, -0.70710677f, 0), Ogre::Quaternion(-0.70710677f, 0, -0.70710677f, 0),
        Ogre::Quaternion(0.70710677f, 0.70710677f, 0, 0),  Ogre::Quaternion(0.70710677f, -0.70710677f, 0, 0),
        Ogre::Quaternion(1, 0, 0, 0),                      Ogre::Quaternion(0, 0, -1, 0)};
    return faces[face];
}
} // namespace

void OgreMaxScene::ReadRenderTexturesElement(const TiXmlElement* e)
{
    // A 16-bit window gets 16-bit render textures by default.
    unsigned int depth = 32;
    if (renderWindows && renderWindows->Start())
        do
            if (Ogre::RenderWindow* w = renderWindows->GetCurrent())
                depth = std::min(depth, w->getColourDepth());
        while (renderWindows->MoveNext());

    for (const TiXmlElement* r = e->FirstChildElement(); r; r = r->NextSiblingElement())
    {
        renderTextures.push_back(std::make_unique<RenderTextureSettings>());
        RenderTextureSettings& s = *renderTextures.back();
        s.name = OgreMaxUtilities::ReadStringAttr(r, "name");
        s.width = CheckedCount(OgreMaxUtilities::ReadIntAttr(r, "width", 512), kMaxTextureSize, "renderTexture width");
        s.height = CheckedCount(OgreMaxUtilities::ReadIntAttr(r, "height", 512), kMaxTextureSize, "renderTexture height");
        s.pixelFormat = OgreMaxUtilities::ReadPixelFormatAttr(r, depth == 16 ? Ogre::PF_A4R4G4B4 : Ogre::PF_A8R8G8B8);
        s.textureType = OgreMaxUtilities::ReadTextureTypeAttr(r, Ogre::TEX_TYPE_2D);
        s.cameraName = OgreMaxUtilities::ReadStringAttr(r, "camera");
        s.scheme = OgreMaxUtilities::ReadStringAttr(r, "scheme");
        s.clearEveryFrame = OgreMaxUtilities::ReadBoolAttr(r, "clearEveryFrame", true);
        s.autoUpdate = OgreMaxUtilities::ReadBoolAttr(r, "autoUpdate", true);
        s.hideRenderObject = OgreMaxUtilities::ReadBoolAttr(r, "hideRenderObject", true);
        s.renderObjectName = OgreMaxUtilities::ReadStringAttr(r, "renderObjectName");
        s.backgroundColour = backgroundColour;
        s.resourceGroupName = resourceGroupName;
        for (const TiXmlElement* c = r->FirstChildElement(); c; c = c->NextSiblingElement())
        {
            if (IsNamed(c, "backgroundColor"))
                s.backgroundColour = OgreMaxUtilities::ReadColour(c);
            else if (IsNamed(c, "materials"))
            {
                s.materials.reserve(OgreMaxUtilities::CountChildElementsNamed(c, "material"));
                for (const TiXmlElement* m = c->FirstChildElement("material"); m;
                     m = m->NextSiblingElement("material"))
                {
                    RenderTextureSettings::Material mat;
                    mat.name = OgreMaxUtilities::ReadStringAttr(m, "name");
                    mat.techniqueIndex = Ogre::ushort(OgreMaxUtilities::ReadIntAttr(m, "technique", 0));
                    mat.passIndex = Ogre::ushort(OgreMaxUtilities::ReadIntAttr(m, "pass", 0));
                    mat.textureUnitIndex = Ogre::ushort(OgreMaxUtilities::ReadIntAttr(m, "textureUnit", 0));
                    s.materials.push_back(mat);
                }
            }
            else if (IsNamed(c, "hiddenObjects"))
                for (const TiXmlElement* h = c->FirstChildElement("hiddenObject"); h;
                     h = h->NextSiblingElement("hiddenObject"))
                    s.hiddenObjects.push_back(OgreMaxUtilities::ReadStringAttr(h, "name"));
            else if (IsNamed(c, "exclusiveObjects"))
                for (const TiXmlElement* h = c->FirstChildElement("exclusiveObject"); h;
                     h = h->NextSiblingElement("exclusiveObject"))
                    s.exclusiveObjects.push_back(OgreMaxUtilities::ReadStringAttr(h, "name"));
            else if (IsNamed(c, "renderPlane"))
            {
                s.renderPlane.normal = OgreMaxUtilities::ReadVector3(c);
                s.renderPlane.d = OgreMaxUtilities::ReadRealAttr(c, "d", 0);
            }
        }
        if (callback)
            callback->OnRenderTextureRead(this, s);

        s.texture = Ogre::TextureManager::getSingleton().createManual(
            s.name, s.resourceGroupName, s.textureType, Ogre::uint(s.width), Ogre::uint(s.height), 0,
            s.pixelFormat, Ogre::TU_RENDERTARGET);
        for (size_t face = 0; face < s.texture->getNumFaces(); ++face)
        {
            Ogre::RenderTarget* target = s.texture->getBuffer(face)->getRenderTarget();
            target->setAutoUpdated(s.autoUpdate);
            target->addListener(this);
            renderTargets[target] = &s;
        }
    }
}

void OgreMaxScene::FinishRenderTextures()
{
    for (; firstUnfinishedRenderTexture < renderTextures.size(); ++firstUnfinishedRenderTexture)
    {
        RenderTextureSettings& s = *renderTextures[firstUnfinishedRenderTexture];
        if (!s.scheme.empty())
            Ogre::MaterialManager::getSingleton()._getSchemeIndex(s.scheme);

        s.camera = callback ? callback->GetRenderTextureCamera(this, s) : nullptr;
        if (!s.camera && !s.cameraName.empty() && sceneManager->hasCamera(s.cameraName))
            s.camera = sceneManager->getCamera(s.cameraName);

        auto addViewport = [&](int face, Ogre::Camera* camera) {
            Ogre::RenderTarget* target = s.texture->getBuffer(face)->getRenderTarget();
            Ogre::Viewport* vp = target->addViewport(camera);
            vp->setClearEveryFrame(s.clearEveryFrame);
            vp->setBackgroundColour(s.backgroundColour);
            if (!s.scheme.empty())
                vp->setMaterialScheme(s.scheme);
            s.viewports[face] = vp;
        };

        if (s.textureType == Ogre::TEX_TYPE_2D && s.camera)
        {
            addViewport(0, s.camera);
            if (!s.renderObjectName.empty())
            {
                std::string planeName = s.renderObjectName + "_movable";
                Ogre::MovablePlane* plane = GetMovablePlane(planeName);
                if (plane)
                    s.renderObjectNode = plane->getParentSceneNode();
                else
                {
                    plane = CreateMovablePlane(planeName, s.renderPlane);
                    movablePlanes[planeName] = plane;
                }
                s.renderPlaneObject = plane;
                for (const auto& m : s.materials)
                {
                    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(m.name);
                    if (!material || m.techniqueIndex >= material->getNumTechniques())
                        continue;
                    Ogre::Technique* t = material->getTechnique(m.techniqueIndex);
                    if (m.passIndex >= t->getNumPasses())
                        continue;
                    Ogre::Pass* pass = t->getPass(m.passIndex);
                    if (m.textureUnitIndex >= pass->getNumTextureUnitStates())
                        continue;
                    pass->getTextureUnitState(m.textureUnitIndex)->setProjectiveTexturing(true, s.camera);
                }
                s.camera->enableReflection(plane);
                s.camera->enableCustomNearClipPlane(plane);
            }
        }
        else if (s.IsCube())
        {
            if (!s.renderObjectName.empty() && sceneManager->hasSceneNode(s.renderObjectName))
                s.renderObjectNode = sceneManager->getSceneNode(s.renderObjectName);
            Ogre::Vector3 position = s.renderObjectNode ? s.renderObjectNode->_getDerivedPosition()
                                     : s.camera        ? s.camera->getDerivedPosition()
                                                       : Ogre::Vector3::ZERO;
            // Without a camera the faces are named after the texture.
            std::string base = s.camera ? s.camera->getName() : (s.cameraName.empty() ? s.name : s.cameraName);
            for (int face = 0; face < 6; ++face)
            {
                Ogre::Camera* fc = sceneManager->createCamera(base + "_CubeFaceCamera" +
                                                              Ogre::StringConverter::toString(face));
                fc->setAspectRatio(1);
                fc->setFOVy(Ogre::Degree(90));
                fc->setPosition(position);
                fc->setOrientation(CubeFaceOrientation(face));
                if (s.camera)
                {
                    fc->setNearClipDistance(s.camera->getNearClipDistance());
                    fc->setFarClipDistance(s.camera->getFarClipDistance());
                }
                s.cubeFaceCameras[face] = fc;
                addViewport(face, fc);
            }
        }

        for (const auto& name : s.hiddenObjects)
            if (sceneManager->hasSceneNode(name))
                s.hiddenObjectNodes.push_back(sceneManager->getSceneNode(name));
        for (const auto& name : s.exclusiveObjects)
            if (sceneManager->hasSceneNode(name))
                s.exclusiveObjectNodes.push_back(sceneManager->getSceneNode(name));
        if (callback)
            callback->OnRenderTextureReady(this, s);
    }
}

RenderTextureSettings* OgreMaxScene::FindRenderTexture(Ogre::RenderTarget* target) const
{
    auto it = renderTargets.find(target);
    return it == renderTargets.end() ? nullptr : it->second;
}

void OgreMaxScene::preRenderTargetUpdate(const Ogre::RenderTargetEvent& evt)
{
    RenderTextureSettings* s = FindRenderTexture(evt.source);
    if (!s)
        return;
    auto& mm = Ogre::MaterialManager::getSingleton();
    previousActiveScheme = mm.getActiveScheme();
    mm.setActiveScheme(s->scheme.empty() ? Ogre::MaterialManager::DEFAULT_SCHEME_NAME : s->scheme);
    if (s->hideRenderObject && s->renderObjectNode)
        s->renderObjectNode->setVisible(false, false);
    for (auto* n : s->hiddenObjectNodes)
        n->setVisible(false, false);
    for (auto* n : s->exclusiveObjectNodes)
        n->setVisible(true, false);
    if (s->IsCube())
    {
        Ogre::Vector3 position = s->renderObjectNode ? s->renderObjectNode->_getDerivedPosition()
                                 : s->camera         ? s->camera->getDerivedPosition()
                                                     : Ogre::Vector3::ZERO;
        for (auto* c : s->cubeFaceCameras)
            if (c)
                c->setPosition(position);
    }
}

void OgreMaxScene::postRenderTargetUpdate(const Ogre::RenderTargetEvent& evt)
{
    RenderTextureSettings* s = FindRenderTexture(evt.source);
    if (!s)
        return;
    Ogre::MaterialManager::getSingleton().setActiveScheme(previousActiveScheme);
    if (s->hideRenderObject && s->renderObjectNode)
        s->renderObjectNode->setVisible(true, false);
    for (auto* n : s->hiddenObjectNodes)
        n->setVisible(true, false);
    for (auto* n : s->exclusiveObjectNodes)
        n->setVisible(false, false);
}
} // namespace OgreMax
