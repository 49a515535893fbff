#include "SceneLoader/OgreMaxScene.h"

#include "SceneLoader/SceneLimits.h"
#include "SceneLoader/ShadowVolumePrograms.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreBitwise.h>
#include <OgreException.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreMaterialManager.h>
#include <OgreMovablePlane.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRenderTarget.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreShadowCameraSetupFocused.h>
#include <OgreShadowCameraSetupLiSPSM.h>
#include <OgreShadowCameraSetupPlaneOptimal.h>
#include <OgreStringConverter.h>
#include <OgreViewport.h>

#include <tinyxml.h>

#include <algorithm>
#include <cctype>

namespace OgreMax
{
using namespace Types;
using OgreMaxUtilities::IsNamed;

// ---------------------------------------------------------------- progress

ProgressCalculator* ProgressCalculator::AddChild(const std::string& childName)
{
    children.push_back(std::make_unique<ProgressCalculator>(childName));
    return children.back().get();
}

float ProgressCalculator::GetProgress()
{
    if (children.empty())
        return progress;
    float sum = 0;
    for (auto& c : children)
        sum += c->GetProgress() / float(children.size());
    progress = sum;
    return progress;
}

void ProgressCalculator::Advance()
{
    if (range > 0)
        progress = std::min(1.0f, std::max(0.0f, progress + 1.0f / range));
}

OgreMaxScene::LoadSceneProgressCalculator::LoadSceneProgressCalculator()
{
    nodes = AddChild("nodes");
    externals = AddChild("externals");
}

// ---------------------------------------------------------------- versions

std::vector<int> SplitVersionString(const std::string& text)
{
    std::vector<int> v(3, 0);
    Ogre::StringVector parts = Ogre::StringUtil::split(text, ".");
    for (size_t i = 0; i < parts.size() && i < 3; ++i)
        v[i] = Ogre::StringConverter::parseInt(parts[i]);
    return v;
}

std::string FormatVersionTriple(int major, int minor, int patch)
{
    int v[3] = {major, minor, patch};
    int last = 2;
    while (last > 0 && v[last] == 0)
        --last;
    std::string s = Ogre::StringConverter::toString(v[0]);
    for (int i = 1; i <= last; ++i)
        s += "." + Ogre::StringConverter::toString(v[i]);
    return s;
}

namespace
{
// The newest scene format features this loader understands were those of
// the 1.6.2 engine.
const int* SupportedOgreVersion()
{
    static const int version[3] = {1, 6, 2};
    return version;
}

const std::string& SupportedOgreVersionText()
{
    static const std::string text = FormatVersionTriple(1, 6, 2);
    return text;
}

Ogre::RenderSystem* CurrentRenderSystem()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root ? root->getRenderSystem() : nullptr;
}

bool RenderSystemHas(Ogre::Capabilities c)
{
    Ogre::RenderSystem* rs = CurrentRenderSystem();
    if (!rs || !rs->getCapabilities())
        return true;
    return rs->getCapabilities()->hasCapability(c);
}
} // namespace

// ---------------------------------------------------------------- the scene

OgreMaxScene::OgreMaxScene() = default;

OgreMaxScene::~OgreMaxScene()
{
    shadowOptimalPlane.reset();
    for (auto& rt : renderTextures)
        if (rt->texture)
            for (size_t face = 0; face < rt->texture->getNumFaces(); ++face)
                if (Ogre::RenderTarget* target = rt->texture->getBuffer(face)->getRenderTarget())
                    target->removeListener(this);
}

Ogre::Vector3 OgreMaxScene::GetUpVector() const
{
    return upAxis == UP_AXIS_Y ? Ogre::Vector3::UNIT_Y : Ogre::Vector3::UNIT_Z;
}

void OgreMaxScene::LoadWithWindow(Ogre::RenderWindow* renderWindow, Ogre::SceneNode* root,
                                  OgreMaxSceneCallback* cb, const std::string& sceneText,
                                  Ogre::SceneManager* manager, const std::string& resourceGroup)
{
    ownedWindows = std::make_unique<OgreMaxOneRenderWindow>(renderWindow);
    Load(sceneText, resourceGroup, cb, ownedWindows.get(), manager, root);
}

void OgreMaxScene::Load(const std::string& sceneText, const std::string& resourceGroup, OgreMaxSceneCallback* cb,
                        OgreMaxRenderWindowIterator* windows, Ogre::SceneManager* manager, Ogre::SceneNode* root)
{
    if (cb)
        cb->OnSceneContentParse(this, std::string(), resourceGroup);
    TiXmlDocument document;
    OgreMaxUtilities::ParseXmlText(document, sceneText);
    if (document.Error() || !document.RootElement())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    std::string("There was an error parsing the scene XML content: ") +
                        (document.Error() ? document.ErrorDesc() : "no root element"),
                    "OgreMaxScene::Load");

    renderWindows = windows;
    loadedFromFileNoLight = true;
    sceneManager = manager;
    rootNode = root ? root : manager->getRootSceneNode();
    callback = cb;
    resourceGroupName = resourceGroup;
    if (callback)
        callback->OnLoadBegin(this);
    try
    {
        LoadScene(document.RootElement());
    }
    catch (...)
    {
        if (callback)
            callback->OnLoadEnd(this, false);
        throw;
    }
    if (callback)
        callback->OnLoadEnd(this, true);
}

void OgreMaxScene::LoadScene(const TiXmlElement* root)
{
    sceneId = OgreMaxUtilities::ReadStringAttr(root, "id");
    std::vector<int> fv = SplitVersionString(OgreMaxUtilities::ReadStringAttr(root, "formatVersion"));
    std::copy(fv.begin(), fv.end(), formatVersion);
    std::vector<int> mv = SplitVersionString(OgreMaxUtilities::ReadStringAttr(root, "minOgreVersion"));
    std::copy(mv.begin(), mv.end(), minOgreVersion);
    author = OgreMaxUtilities::ReadStringAttr(root, "author");
    std::string up = OgreMaxUtilities::ReadStringAttr(root, "upAxis");
    if (!up.empty())
        upAxis = OgreMaxUtilities::ParseUpAxis(up);
    unitsPerMeter = OgreMaxUtilities::ReadRealAttr(root, "unitsPerMeter", 0);
    unitType = OgreMaxUtilities::ReadStringAttr(root, "unitType");

    const int* supported = SupportedOgreVersion();
    if (std::lexicographical_compare(supported, supported + 3, minOgreVersion, minOgreVersion + 3))
        OGRE_EXCEPT(Ogre::Exception::ERR_NOT_IMPLEMENTED,
                    "The scene file's required Ogre version (" +
                        FormatVersionTriple(minOgreVersion[0], minOgreVersion[1], minOgreVersion[2]) +
                        ") is not supported by the Ogre version this viewer uses ( " + SupportedOgreVersionText() +
                        ")",
                    "OgreMaxScene::LoadScene");

    const TiXmlElement* udr = root->FirstChildElement("userDataReference");
    const TiXmlElement* ud = root->FirstChildElement("userData");
    if (udr)
        userDataReference = OgreMaxUtilities::LoadUserDataReference(udr);
    if (ud)
        userData = OgreMaxUtilities::ReadElementText(ud);
    if ((udr || ud) && callback)
        callback->OnSceneUserData(this, userDataReference, userData);

    if (root->FirstChildElement("resourceLocations") && callback)
    {
        // Resource locations come from the game's own configuration; a scene
        // file never adds any.
        callback->OnResourceLocationsBegin(this);
        callback->OnResourceLocationsEnd(this, std::vector<std::string>());
    }

    if (const TiXmlElement* env = root->FirstChildElement("environment"))
        LoadEnvironment(env);
    if (const TiXmlElement* rt = root->FirstChildElement("renderTextures"))
        ReadRenderTexturesElement(rt);

    const TiXmlElement* instanced = nullptr;
    const TiXmlElement* statics = nullptr;
    for (const TiXmlElement* c = root->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "nodes"))
            LoadNodes(c);
        else if (IsNamed(c, "externals"))
            LoadExternals(c);
        else if (IsNamed(c, "terrain"))
            LoadTerrain(c);
        else if (IsNamed(c, "light"))
            LoadLight(c, Attach(), nullptr);
        else if (IsNamed(c, "camera"))
            LoadCamera(c, Attach(), nullptr);
        else if (IsNamed(c, "queryFlags"))
            LoadFlagAliases(c, "queryFlag", queryFlags);
        else if (IsNamed(c, "visibilityFlags"))
            LoadFlagAliases(c, "visibilityFlag", visibilityFlags);
        else if (IsNamed(c, "instancedGeometries"))
            instanced = c;
        else if (IsNamed(c, "staticGeometries"))
            statics = c;
    }

    if (loadedFromFileNoLight)
        OgreMaxUtilities::CreateDefaultDirectionalLight(sceneManager, upAxis);
    if (instanced)
        LoadInstancedGeometries(instanced);
    if (statics)
        LoadStaticGeometries(statics);
    ResolveTargets();
    FinishRenderTextures();
}

// ---------------------------------------------------------------- environment

void OgreMaxScene::LoadEnvironment(const TiXmlElement* env)
{
    for (const TiXmlElement* c = env->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "fog"))
            LoadFog(c);
        else if (IsNamed(c, "skyBox"))
            LoadSkyBox(c);
        else if (IsNamed(c, "skyDome"))
            LoadSkyDome(c);
        else if (IsNamed(c, "skyPlane"))
            LoadSkyPlane(c);
        else if (IsNamed(c, "clipping"))
            OgreMaxUtilities::LoadClipping(c, environmentNear, environmentFar);
        else if (IsNamed(c, "colourAmbient"))
            sceneManager->setAmbientLight(OgreMaxUtilities::ReadColour(c));
        else if (IsNamed(c, "colourBackground"))
        {
            backgroundColour = OgreMaxUtilities::ReadColour(c);
            SetBackgroundOnViewports();
        }
        else if (IsNamed(c, "shadows"))
            LoadShadows(c);
    }
    sceneManager->setFog(fogMode, fogColour, fogExpDensity, fogLinearStart * environmentFar,
                         fogLinearEnd * environmentFar);
}

void OgreMaxScene::SetBackgroundOnViewports()
{
    if (!renderWindows || !renderWindows->Start())
        return;
    do
    {
        if (Ogre::RenderWindow* w = renderWindows->GetCurrent())
            for (unsigned short i = 0; i < w->getNumViewports(); ++i)
                w->getViewport(i)->setBackgroundColour(backgroundColour);
    } while (renderWindows->MoveNext());
}

void OgreMaxScene::LoadFog(const TiXmlElement* e)
{
    fogExpDensity = OgreMaxUtilities::ReadRealAttr(e, "expDensity", fogExpDensity);
    fogLinearStart = OgreMaxUtilities::ReadRealAttr(e, "linearStart", fogLinearStart);
    fogLinearEnd = OgreMaxUtilities::ReadRealAttr(e, "linearEnd", fogLinearEnd);
    fogMode = OgreMaxUtilities::ParseFogMode(OgreMaxUtilities::ReadStringAttrOrDefault(e, "mode", "none"));
    if (const TiXmlElement* c = e->FirstChildElement("colourDiffuse"))
        fogColour = OgreMaxUtilities::ReadColour(c);
}

namespace
{
void ReadSkyChildren(const TiXmlElement* e, Ogre::Quaternion* rotation, ObjectExtraData& extra)
{
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (rotation && IsNamed(c, "rotation"))
            *rotation = OgreMaxUtilities::ReadRotation(c);
        else if (IsNamed(c, "userDataReference"))
            extra.userDataReference = OgreMaxUtilities::LoadUserDataReference(c);
        else if (IsNamed(c, "userData"))
            extra.userData = OgreMaxUtilities::ReadElementText(c);
    }
}
} // namespace

void OgreMaxScene::LoadSkyBox(const TiXmlElement* e)
{
    SkyBoxSettings s;
    s.enabled = OgreMaxUtilities::ReadBoolAttr(e, "enable", true);
    s.material = OgreMaxUtilities::ReadStringAttr(e, "material");
    s.distance = OgreMaxUtilities::ReadRealAttr(e, "distance", 5000);
    s.drawFirst = OgreMaxUtilities::ReadBoolAttr(e, "drawFirst", true);
    s.resourceGroupName = resourceGroupName;
    ReadSkyChildren(e, &s.rotation, s.extraData);
    if (callback)
        callback->OnSkyBoxRead(this, s);
    skyBoxSettings = s;
    sceneManager->setSkyBox(s.enabled, s.material, s.distance, s.drawFirst, s.rotation, s.resourceGroupName);
}

void OgreMaxScene::LoadSkyDome(const TiXmlElement* e)
{
    SkyDomeSettings s;
    s.enabled = OgreMaxUtilities::ReadBoolAttr(e, "enable", true);
    s.material = OgreMaxUtilities::ReadStringAttr(e, "material");
    s.curvature = OgreMaxUtilities::ReadRealAttr(e, "curvature", 10);
    s.tiling = OgreMaxUtilities::ReadRealAttr(e, "tiling", 8);
    s.distance = OgreMaxUtilities::ReadRealAttr(e, "distance", 4000);
    s.drawFirst = OgreMaxUtilities::ReadBoolAttr(e, "drawFirst", true);
    s.xSegments = CheckedCount(OgreMaxUtilities::ReadIntAttr(e, "xSegments", 16), kMaxPlaneSegments, "skyDome xSegments");
    s.ySegments = CheckedCount(OgreMaxUtilities::ReadIntAttr(e, "ySegments", 16), kMaxPlaneSegments, "skyDome ySegments");
    s.resourceGroupName = resourceGroupName;
    ReadSkyChildren(e, &s.rotation, s.extraData);
    if (callback)
        callback->OnSkyDomeRead(this, s);
    skyDomeSettings = s;
    sceneManager->setSkyDome(s.enabled, s.material, s.curvature, s.tiling, s.distance, s.drawFirst, s.rotation,
                             s.xSegments, s.ySegments, -1, s.resourceGroupName);
}

void OgreMaxScene::LoadSkyPlane(const TiXmlElement* e)
{
    SkyPlaneSettings s;
    s.enabled = OgreMaxUtilities::ReadBoolAttr(e, "enable", true);
    s.material = OgreMaxUtilities::ReadStringAttr(e, "material");
    s.plane = OgreMaxUtilities::ReadPlane(e, 0, -1, 0, 5000);
    s.scale = OgreMaxUtilities::ReadRealAttr(e, "scale", 1000);
    s.bow = OgreMaxUtilities::ReadRealAttr(e, "bow", 0);
    s.tiling = OgreMaxUtilities::ReadRealAttr(e, "tiling", 10);
    s.drawFirst = OgreMaxUtilities::ReadBoolAttr(e, "drawFirst", true);
    s.xSegments = CheckedCount(OgreMaxUtilities::ReadIntAttr(e, "xSegments", 1), kMaxPlaneSegments, "skyPlane xSegments");
    s.ySegments = CheckedCount(OgreMaxUtilities::ReadIntAttr(e, "ySegments", 1), kMaxPlaneSegments, "skyPlane ySegments");
    s.resourceGroupName = resourceGroupName;
    ReadSkyChildren(e, nullptr, s.extraData);
    if (callback)
        callback->OnSkyPlaneRead(this, s);
    skyPlaneSettings = s;
    sceneManager->setSkyPlane(s.enabled, s.plane, s.material, s.scale, s.tiling, s.drawFirst, s.bow, s.xSegments,
                              s.ySegments, s.resourceGroupName);
}

// ---------------------------------------------------------------- shadows

void OgreMaxScene::LoadShadows(const TiXmlElement* e)
{
    SceneShadowSettings s;
    s.shadowTechnique = OgreMaxUtilities::ParseShadowTechnique(OgreMaxUtilities::ReadStringAttrOrDefault(e, "technique", "none"));
    s.selfShadow = OgreMaxUtilities::ReadBoolAttr(e, "selfShadow", true);
    s.farDistance = OgreMaxUtilities::ReadRealAttr(e, "farDistance", 0);
    bool hasCameraSetup = false;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "shadowTextures"))
        {
            s.textureSize = CheckedCount(OgreMaxUtilities::ReadIntAttr(c, "size", 512), kMaxTextureSize, "shadowTextures size");
            s.textureCount =
                CheckedCount(OgreMaxUtilities::ReadIntAttr(c, "count", 2), kMaxShadowTextures, "shadowTextures count");
            s.textureOffset = OgreMaxUtilities::ReadRealAttr(c, "offset", 0.6f);
            s.textureFadeStart = OgreMaxUtilities::ReadRealAttr(c, "fadeStart", 0.7f);
            s.textureFadeEnd = OgreMaxUtilities::ReadRealAttr(c, "fadeEnd", 0.9f);
            s.textureShadowCasterMaterial = OgreMaxUtilities::ReadStringAttr(c, "shadowCasterMaterial");
            s.textureShadowReceiverMaterial = OgreMaxUtilities::ReadStringAttr(c, "shadowReceiverMaterial");
        }
        else if (IsNamed(c, "colourShadow"))
            s.shadowColour = OgreMaxUtilities::ReadColour(c);
        else if (IsNamed(c, "shadowCameraSetup"))
        {
            hasCameraSetup = true;
            s.cameraSetup = OgreMaxUtilities::ReadStringAttrOrDefault(c, "type", "lispsm");
            Ogre::Vector3 up = GetUpVector();
            s.optimalPlane = OgreMaxUtilities::ReadPlane(e, up.x, up.y, up.z, 0);
        }
    }

    if (s.shadowTechnique == Ogre::SHADOWTYPE_NONE)
    {
        sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
        return;
    }
    EnsureShadowVolumePrograms();
    sceneManager->setShadowTechnique(s.shadowTechnique);
    sceneManager->setShadowTextureSelfShadow(s.selfShadow);
    sceneManager->setShadowColour(s.shadowColour);
    if (s.farDistance > 0)
        sceneManager->setShadowFarDistance(s.farDistance);

    if (s.shadowTechnique & Ogre::SHADOWDETAILTYPE_TEXTURE)
    {
        if (!RenderSystemHas(Ogre::RSC_HWRENDER_TO_TEXTURE))
        {
            int limit = 4096;
            if (renderWindows && renderWindows->Start())
                do
                    if (Ogre::RenderWindow* w = renderWindows->GetCurrent())
                        limit = int(std::min(w->getWidth(), w->getHeight()));
                while (renderWindows->MoveNext());
            s.textureSize = std::min(s.textureSize, limit);
        }
        if (!Ogre::Bitwise::isPO2(unsigned(s.textureSize)) && !RenderSystemHas(Ogre::RSC_NON_POWER_OF_2_TEXTURES))
            s.textureSize = OgreMaxUtilities::PreviousPowerOfTwo(s.textureSize);
        if (callback)
            callback->OnShadowsRead(this, s);
        if (s.pixelFormat == Ogre::PF_UNKNOWN)
        {
            Ogre::RenderSystem* rs = CurrentRenderSystem();
            bool gl = rs && rs->getName().find("GL") != std::string::npos;
            s.pixelFormat = gl ? Ogre::PF_FLOAT16_R : Ogre::PF_FLOAT32_R;
        }
        sceneManager->setShadowTextureSettings(Ogre::uint16(s.textureSize), Ogre::uint16(s.textureCount),
                                               s.pixelFormat);
        sceneManager->setShadowDirLightTextureOffset(s.textureOffset);
        sceneManager->setShadowTextureFadeStart(s.textureFadeStart);
        sceneManager->setShadowTextureFadeEnd(s.textureFadeEnd);
        auto& mm = Ogre::MaterialManager::getSingleton();
        sceneManager->setShadowTextureCasterMaterial(
            s.textureShadowCasterMaterial.empty() ? Ogre::MaterialPtr() : mm.getByName(s.textureShadowCasterMaterial));
        sceneManager->setShadowTextureReceiverMaterial(s.textureShadowReceiverMaterial.empty()
                                                           ? Ogre::MaterialPtr()
                                                           : mm.getByName(s.textureShadowReceiverMaterial));
    }
    sceneManager->setShadowCameraSetup(hasCameraSetup ? ParseShadowCameraSetup(s.cameraSetup, s.optimalPlane)
                                                      : Ogre::ShadowCameraSetupPtr(new Ogre::DefaultShadowCameraSetup));
}

Ogre::ShadowCameraSetupPtr OgreMaxScene::ParseShadowCameraSetup(const std::string& typeName,
                                                                const Ogre::Plane& plane)
{
    std::string t = typeName;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (t == "uniform")
        return Ogre::ShadowCameraSetupPtr(new Ogre::DefaultShadowCameraSetup);
    if (t == "uniformfocused")
        return Ogre::ShadowCameraSetupPtr(new Ogre::FocusedShadowCameraSetup);
    if (t == "lispsm")
        return Ogre::ShadowCameraSetupPtr(new Ogre::LiSPSMShadowCameraSetup);
    if (t == "planeoptimal")
    {
        if (!shadowOptimalPlane)
            shadowOptimalPlane = std::make_unique<Ogre::MovablePlane>("_shadowOptimalPlane");
        shadowOptimalPlane->normal = plane.normal;
        shadowOptimalPlane->d = plane.d;
        return Ogre::ShadowCameraSetupPtr(new Ogre::PlaneOptimalShadowCameraSetup(shadowOptimalPlane.get()));
    }
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Invalid shadow camera setup specified: " + typeName,
                "OgreMaxScene::ParseShadowCameraSetup");
}

// ---------------------------------------------------------------- lookups

Ogre::MovableObject* OgreMaxScene::GetObject(const std::string& name) const
{
    auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second;
}

ObjectExtraDataPtr OgreMaxScene::GetObjectExtraData(const Ogre::MovableObject* object) const
{
    auto it = objectExtraData.find(object);
    return it == objectExtraData.end() ? ObjectExtraDataPtr() : it->second;
}

ObjectExtraDataPtr OgreMaxScene::GetNodeExtraData(const Ogre::SceneNode* node) const
{
    auto it = nodeExtraData.find(node);
    return it == nodeExtraData.end() ? ObjectExtraDataPtr() : it->second;
}

Ogre::AnimationState* OgreMaxScene::GetAnimationState(const std::string& name) const
{
    auto it = animationStates.find(name);
    return it == animationStates.end() ? nullptr : it->second;
}

Ogre::MovablePlane* OgreMaxScene::CreateMovablePlane(const std::string& name, const Ogre::Plane& plane)
{
    ownedPlanes.push_back(std::make_unique<Ogre::MovablePlane>(name));
    Ogre::MovablePlane* movable = ownedPlanes.back().get();
    movable->normal = plane.normal;
    movable->d = plane.d;
    return movable;
}

Ogre::MovablePlane* OgreMaxScene::GetMovablePlane(const std::string& name) const
{
    auto it = movablePlanes.find(name);
    return it == movablePlanes.end() ? nullptr : it->second;
}

void OgreMaxScene::ForgetObject(Ogre::MovableObject* object)
{
    for (auto it = objects.begin(); it != objects.end();)
        it = it->second == object ? objects.erase(it) : std::next(it);
    objectExtraData.erase(object);
}

std::string OgreMaxScene::GetNewObjectName(const TiXmlElement* element, Ogre::SceneNode* node) const
{
    std::string name = OgreMaxUtilities::ReadStringAttr(element, "name");
    if (name.empty() && node)
        name = node->getName();
    if (objects.count(name))
        OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Duplicate object name: " + name,
                    "OgreMaxScene::GetNewObjectName");
    return name;
}

Ogre::SceneNode* OgreMaxScene::GetSceneNode(const std::string& name) const
{
    return sceneManager->getSceneNode(name);
}

OgreMaxModel* OgreMaxScene::FindOrLoadModel(const std::string& fileName)
{
    auto it = modelCache.find(fileName);
    if (it != modelCache.end())
        return it->second.get();
    auto model = std::make_unique<OgreMaxModel>();
    ReadModelFile(fileName, resourceGroupName, *model);
    OgreMaxModel* result = model.get();
    modelCache[fileName] = std::move(model);
    return result;
}

void OgreMaxScene::AddObjectExtraData(const ObjectExtraDataPtr& extraData)
{
    if (!extraData || (!extraData->object && !extraData->node))
        return;
    if (callback)
        callback->OnObjectExtraData(extraData);
    if (extraData->object)
        objectExtraData[extraData->object] = extraData;
    else
        nodeExtraData[extraData->node] = extraData;
}

void OgreMaxScene::AdvanceLoadProgress(ProgressCalculator* calculator)
{
    calculator->Advance();
    if (callback)
        callback->OnLoadProgress(this, loadProgress.GetProgress());
}
} // namespace OgreMax
