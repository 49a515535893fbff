#include "GameEngine/Frontend/OgreHudOverlayStore.h"

#include "GameEngine/Vehicle/VehicleCamera.h"

#include <OgreCamera.h>
#include <OgreFont.h>
#include <OgreMaterialManager.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayElement.h>
#include <OgreOverlayManager.h>
#include <OgreMatrix4.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>
#include <OgreRenderWindow.h>

namespace VX
{
namespace Hud
{
namespace
{
class Element : public IHudElement
{
public:
    explicit Element(Ogre::OverlayElement* e) : m_e(e) {}
    const std::string& GetName() const override { return m_e->getName(); }
    float GetLeft() const override { return m_e->getLeft(); }
    float GetTop() const override { return m_e->getTop(); }
    void SetLeft(float v) override { m_e->setLeft(v); }
    void SetTop(float v) override { m_e->setTop(v); }
    void SetPosition(float l, float t) override { m_e->setPosition(l, t); }
    void SetDimensions(float w, float h) override { m_e->setDimensions(w, h); }
    float GetHeight() const override { return m_e->getHeight(); }
    void GetScreenRect(float& left, float& top, float& width, float& height) const override
    {
        const Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        const float w = static_cast<float>(overlays.getViewportWidth());
        const float h = static_cast<float>(overlays.getViewportHeight());
        left = m_e->_getDerivedLeft() * w;
        top = m_e->_getDerivedTop() * h;
        width = m_e->_getWidth() * w;
        height = m_e->_getHeight() * h;
    }
    void SetHeightParameter(const std::string& v) override { m_e->setParameter("height", v); }
    void Show() override { m_e->show(); }
    void Hide() override { m_e->hide(); }
    bool IsVisible() const override { return m_e->isVisible(); }
    void SetCaption(const std::string& c) override { m_e->setCaption(c); }
    std::string GetCaption() const override { return m_e->getCaption(); }
    void SetMaterialName(const std::string& m) override { m_e->setMaterialName(m); }
    std::string GetMaterialName() const override { return m_e->getMaterialName(); }
    void SetZOrder(int z) override { m_e->_notifyZOrder(static_cast<Ogre::ushort>(z)); }
    int GetZOrder() const override { return m_e->getZOrder(); }
    void SetPixelMetrics() override { m_e->setMetricsMode(Ogre::GMM_PIXELS); }
    void SetFont(const std::string& font, float h) override
    {
        if (auto* text = dynamic_cast<Ogre::TextAreaOverlayElement*>(m_e))
        {
            text->setFontName(font);
            text->setCharHeight(h);
        }
    }
    void SetColour(float r, float g, float b, float a) override { m_e->setColour(Ogre::ColourValue(r, g, b, a)); }
    void AddChild(IHudElement& child) override
    {
        auto* container = dynamic_cast<Ogre::OverlayContainer*>(m_e);
        auto* c = static_cast<Element&>(child).m_e;
        if (container)
            container->addChild(c);
    }
    Ogre::OverlayElement* m_e;
};

class Overlay : public IHudOverlay
{
public:
    explicit Overlay(Ogre::Overlay* o) : m_o(o) {}
    const std::string& GetName() const override { return m_o->getName(); }
    void Show() override { m_o->show(); }
    void Hide() override { m_o->hide(); }
    bool IsVisible() const override { return m_o->isVisible(); }
    void SetZOrder(int z) override { m_o->setZOrder(static_cast<Ogre::ushort>(z)); }
    void Add2D(IHudElement& container) override
    {
        if (auto* c = dynamic_cast<Ogre::OverlayContainer*>(static_cast<Element&>(container).m_e))
            m_o->add2D(c);
    }
    Ogre::Overlay* m_o;
};

Ogre::TextureUnitState* UnitZero(const std::string& material)
{
    Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material);
    if (!m || !m->getTechnique(0) || !m->getTechnique(0)->getPass(0))
        return nullptr;
    Ogre::Pass* pass = m->getTechnique(0)->getPass(0);
    if (pass->getNumTextureUnitStates() == 0)
        pass->createTextureUnitState();
    return pass->getTextureUnitState(0);
}
} // namespace

OgreHudOverlayStore::OgreHudOverlayStore() = default;
OgreHudOverlayStore::~OgreHudOverlayStore() = default;

IHudElement& OgreHudOverlayStore::Wrap(Ogre::OverlayElement* element)
{
    auto& slot = m_elements[element->getName()];
    if (!slot || static_cast<Element*>(slot.get())->m_e != element)
    {
        // A script's text area draws nothing until its font is set from code.
        if (auto* text = dynamic_cast<Ogre::TextAreaOverlayElement*>(element))
            if (text->getFont())
                text->setFontName(text->getFont()->getName(), text->getFont()->getGroup());
        slot = std::make_unique<Element>(element);
    }
    return *slot;
}

IHudOverlay& OgreHudOverlayStore::Wrap(Ogre::Overlay* overlay)
{
    auto& slot = m_overlays[overlay->getName()];
    if (!slot || static_cast<Overlay*>(slot.get())->m_o != overlay)
        slot = std::make_unique<Overlay>(overlay);
    return *slot;
}

IHudOverlay* OgreHudOverlayStore::FindOverlay(const std::string& name)
{
    if (!Ogre::OverlayManager::getSingletonPtr())
        return nullptr;
    Ogre::Overlay* o = Ogre::OverlayManager::getSingleton().getByName(name);
    return o ? &Wrap(o) : nullptr;
}

IHudElement* OgreHudOverlayStore::FindElement(const std::string& name)
{
    auto* manager = Ogre::OverlayManager::getSingletonPtr();
    if (!manager || !manager->hasOverlayElement(name))
        return nullptr;
    return &Wrap(manager->getOverlayElement(name));
}

IHudOverlay& OgreHudOverlayStore::CreateOverlay(const std::string& name)
{
    return Wrap(Ogre::OverlayManager::getSingleton().create(name));
}

IHudElement& OgreHudOverlayStore::CreateElement(const std::string& type, const std::string& name)
{
    return Wrap(Ogre::OverlayManager::getSingleton().createOverlayElement(type, name));
}

void OgreHudOverlayStore::DestroyElement(IHudElement& element)
{
    const std::string name = element.GetName();
    Ogre::OverlayElement* e = static_cast<Element&>(element).m_e;
    if (Ogre::OverlayContainer* parent = e->getParent())
        parent->removeChild(name);
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(e);
    m_elements.erase(name);
}

void OgreHudOverlayStore::DestroyOverlay(IHudOverlay& overlay)
{
    const std::string name = overlay.GetName();
    Ogre::Overlay* o = static_cast<Overlay&>(overlay).m_o;
    // The overlay's containers are the HUD's to destroy; detach them first.
    while (!o->get2DElements().empty())
        o->remove2D(o->get2DElements().front());
    Ogre::OverlayManager::getSingleton().destroy(o);
    m_overlays.erase(name);
}

namespace
{
Ogre::Viewport* HudViewport()
{
    if (Ogre::Camera* camera = GetVehicleCamera().GetCamera())
        if (camera->getViewport())
            return camera->getViewport();
    return nullptr;
}
} // namespace

int OgreHudOverlayStore::GetViewportWidth() const
{
    if (Ogre::Viewport* v = HudViewport())
        return v->getActualWidth();
    return 1024;
}

int OgreHudOverlayStore::GetViewportHeight() const
{
    if (Ogre::Viewport* v = HudViewport())
        return v->getActualHeight();
    return 768;
}

void OgreHudOverlayStore::MakeMaterialAlphaBlended(const std::string& material, float alpha)
{
    Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material);
    if (!m)
        return;
    m->getTechnique(0)->getPass(0)->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    SetMaterialManualAlpha(material, alpha);
}

void OgreHudOverlayStore::SetMaterialManualAlpha(const std::string& material, float alpha)
{
    if (Ogre::TextureUnitState* unit = UnitZero(material))
        unit->setAlphaOperation(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, alpha);
}

void OgreHudOverlayStore::SetMaterialTextureScaleV(const std::string& material, float v)
{
    if (Ogre::TextureUnitState* unit = UnitZero(material))
    {
        Ogre::Matrix4 m = Ogre::Matrix4::IDENTITY;
        m[1][1] = v;
        unit->setTextureTransform(m);
    }
}
} // namespace Hud
} // namespace VX
