#include "GameEngine/Menu/OgreMenuOverlayStore.h"

#include <OgreRenderWindow.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

namespace VX
{
namespace Menu
{
namespace
{
class Element final : public IMenuElement
{
public:
    Element(OgreMenuOverlayStore& store, Ogre::OverlayElement* e) : m_store(store), m_e(e) {}
    const std::string& GetName() const override { return m_e->getName(); }
    float GetLeft() const override { return m_e->getLeft(); }
    float GetTop() const override { return m_e->getTop(); }
    float GetWidth() const override { return m_e->getWidth(); }
    float GetHeight() const override { return m_e->getHeight(); }
    void SetLeft(float v) override { m_e->setLeft(v); }
    void SetTop(float v) override { m_e->setTop(v); }
    void SetWidth(float v) override { m_e->setWidth(v); }
    void SetHeight(float v) override { m_e->setHeight(v); }
    void Show() override { m_e->show(); }
    void Hide() override { m_e->hide(); }
    bool IsVisible() const override { return m_e->isVisible(); }
    int GetZOrder() const override { return m_e->getZOrder(); }
    void SetZOrder(int z) override { m_e->_notifyZOrder(static_cast<Ogre::ushort>(z)); }
    int GetParentZOrder() const override { return m_e->getParent() ? m_e->getParent()->getZOrder() : 0; }
    void SetCaption(const std::string& caption) override { m_e->setCaption(caption); }
    std::string GetCaption() const override { return m_e->getCaption(); }
    void SetColourTop(const Ogre::ColourValue& c) override
    {
        if (auto* t = dynamic_cast<Ogre::TextAreaOverlayElement*>(m_e))
            t->setColourTop(c);
    }
    void SetColourBottom(const Ogre::ColourValue& c) override
    {
        if (auto* t = dynamic_cast<Ogre::TextAreaOverlayElement*>(m_e))
            t->setColourBottom(c);
    }
    void SetMaterialName(const std::string& material) override { m_e->setMaterialName(material); }
    std::string GetMaterialName() const override { return m_e->getMaterialName(); }
    std::vector<IMenuElement*> GetChildren() override
    {
        std::vector<IMenuElement*> out;
        if (m_e->isContainer())
            for (const auto& child : static_cast<Ogre::OverlayContainer*>(m_e)->getChildren())
                out.push_back(&m_store.Wrap(child.second));
        return out;
    }

private:
    OgreMenuOverlayStore& m_store;
    Ogre::OverlayElement* m_e;
};

// Text areas of a script draw nothing until their font is set from code
// and, a frame later, their caption: PrepareFonts runs at the first menu
// frame, and showing an overlay sets its captions again.
template <class F>
void ForEachTextArea(Ogre::OverlayElement* e, const F& f)
{
    if (dynamic_cast<Ogre::TextAreaOverlayElement*>(e))
        f(e);
    if (e->isContainer())
        for (const auto& child : static_cast<Ogre::OverlayContainer*>(e)->getChildren())
            ForEachTextArea(child.second, f);
}

void RefreshCaptions(Ogre::OverlayElement* e)
{
    ForEachTextArea(e, [](Ogre::OverlayElement* t) { t->setCaption(t->getCaption()); });
}

class Overlay final : public IMenuOverlay
{
public:
    Overlay(OgreMenuOverlayStore& store, Ogre::Overlay* o) : m_store(store), m_o(o) {}
    const std::string& GetName() const override { return m_o->getName(); }
    void Show() override
    {
        for (Ogre::OverlayContainer* c : m_o->get2DElements())
            RefreshCaptions(c);
        m_o->show();
    }
    void Hide() override { m_o->hide(); }
    bool IsVisible() const override { return m_o->isVisible(); }
    void SetZOrder(int z) override { m_o->setZOrder(static_cast<Ogre::ushort>(z)); }
    std::vector<IMenuElement*> GetContainers() override
    {
        std::vector<IMenuElement*> out;
        for (Ogre::OverlayContainer* c : m_o->get2DElements())
            out.push_back(&m_store.Wrap(c));
        return out;
    }

private:
    OgreMenuOverlayStore& m_store;
    Ogre::Overlay* m_o;
};
} // namespace

OgreMenuOverlayStore::OgreMenuOverlayStore(std::function<Ogre::RenderWindow*()> window) : m_window(std::move(window))
{
}
OgreMenuOverlayStore::~OgreMenuOverlayStore() = default;

void OgreMenuOverlayStore::PrepareFonts()
{
    if (!Ogre::OverlayManager::getSingletonPtr())
        return;
    if (m_fontsPrepared)
    {
        for (auto& o : m_overlays)
            if (o.first->isVisible())
                for (Ogre::OverlayContainer* c : o.first->get2DElements())
                    RefreshCaptions(c);
        return;
    }
    m_fontsPrepared = true;
    auto overlays = Ogre::OverlayManager::getSingleton().getOverlayIterator();
    while (overlays.hasMoreElements())
        for (Ogre::OverlayContainer* c : overlays.getNext()->get2DElements())
            ForEachTextArea(c, [](Ogre::OverlayElement* t) {
                const Ogre::String font = t->getParameter("font_name");
                if (!font.empty())
                    t->setParameter("font_name", font);
                t->setCaption(t->getCaption());
            });
}

IMenuElement& OgreMenuOverlayStore::Wrap(Ogre::OverlayElement* element)
{
    auto& slot = m_elements[element];
    if (!slot)
        slot = std::make_unique<Element>(*this, element);
    return *slot;
}

IMenuElement& OgreMenuOverlayStore::GetElement(const std::string& name)
{
    // getOverlayElement raises the engine's item-not-found exception itself.
    return Wrap(Ogre::OverlayManager::getSingleton().getOverlayElement(name));
}

IMenuOverlay* OgreMenuOverlayStore::FindOverlay(const std::string& name)
{
    Ogre::Overlay* o = Ogre::OverlayManager::getSingleton().getByName(name);
    if (!o)
        return nullptr;
    auto& slot = m_overlays[o];
    if (!slot)
        slot = std::make_unique<Overlay>(*this, o);
    return slot.get();
}

IMenuOverlay& OgreMenuOverlayStore::GetOverlay(const std::string& name)
{
    if (IMenuOverlay* o = FindOverlay(name))
        return *o;
    ThrowItemNotFound("Could not find overlay " + name, "OgreMenuOverlayStore::GetOverlay");
}

int OgreMenuOverlayStore::GetWindowWidth() const
{
    Ogre::RenderWindow* w = m_window ? m_window() : nullptr;
    return w ? static_cast<int>(w->getWidth()) : 1024;
}

int OgreMenuOverlayStore::GetWindowHeight() const
{
    Ogre::RenderWindow* w = m_window ? m_window() : nullptr;
    return w ? static_cast<int>(w->getHeight()) : 768;
}
} // namespace Menu
} // namespace VX
