/*
 * Presents Ogre's overlays and overlay elements to the menus, wrapping each engine object the
 * first time it is asked for. The wrappers are cached by engine pointer in the store's two maps,
 * so repeated lookups return the same object and references to it stay valid as long as the store
 * lives. Element and Overlay go back through Wrap for their children and containers, which keeps
 * them all in the one cache. PrepareFonts is called every menu frame: its first full pass sets the
 * fonts, later ones refresh captions.
 */
#include "GameEngine/Menu/OgreMenuOverlayStore.h"

#include "GameEngine/Menu/OgreMenuElement.h"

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
class Element final : public OgreMenuElement
{
public:
    Element(OgreMenuOverlayStore& store, Ogre::OverlayElement* e) : OgreMenuElement(e), m_store(store) {}
    // Returns direct children only; deeper levels are reached by calling GetChildren on the
    // results.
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

// Setting a caption to its own value is not a no-op: it marks the text area's geometry as out of
// date, so the text is laid out again with the font now in place.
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
        // Done before the overlay becomes visible, so its texts are laid out anew when it is
        // drawn.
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
    // The overlay system may not exist yet. The flag stays false in that case, so the full pass is
    // tried again on the next call.
    if (!Ogre::OverlayManager::getSingletonPtr())
        return;
    if (m_fontsPrepared)
    {
        // Covers only overlays already requested through FindOverlay or GetOverlay, as those alone
        // are in the map.
        for (auto& o : m_overlays)
            if (o.first->isVisible())
                for (Ogre::OverlayContainer* c : o.first->get2DElements())
                    RefreshCaptions(c);
        return;
    }
    // The walk over all the manager's overlays happens once; an overlay created afterwards does
    // not get its fonts set here.
    m_fontsPrepared = true;
    auto overlays = Ogre::OverlayManager::getSingleton().getOverlayIterator();
    while (overlays.hasMoreElements())
        for (Ogre::OverlayContainer* c : overlays.getNext()->get2DElements())
            ForEachTextArea(c, [](Ogre::OverlayElement* t) {
                // The name is read and written back unchanged, because it is the act of setting it
                // that makes the text area look up its font. An empty name is skipped, as there is
                // nothing to look up.
                const Ogre::String font = t->getParameter("font_name");
                if (!font.empty())
                    t->setParameter("font_name", font);
                t->setCaption(t->getCaption());
            });
}

// Indexing the map creates an empty slot for a new element, which is then filled. The wrapper
// keeps the raw pointer, so the engine element must stay alive while its wrapper is in use.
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
    // Reached only for an overlay that exists, so unknown names leave no entry in the map.
    auto& slot = m_overlays[o];
    if (!slot)
        slot = std::make_unique<Overlay>(*this, o);
    return slot.get();
}

IMenuOverlay& OgreMenuOverlayStore::GetOverlay(const std::string& name)
{
    // A missing overlay is an error here, as a missing element is in GetElement; callers that can
    // do without one use FindOverlay.
    if (IMenuOverlay* o = FindOverlay(name))
        return *o;
    ThrowItemNotFound("Could not find overlay " + name, "OgreMenuOverlayStore::GetOverlay");
}

int OgreMenuOverlayStore::GetWindowWidth() const
{
    // Both the callback and the window it returns may be absent; the width is then 1024, which
    // keeps layout sums away from zero.
    Ogre::RenderWindow* w = m_window ? m_window() : nullptr;
    return w ? static_cast<int>(w->getWidth()) : 1024;
}

// Uses the same fallback rule as the width, so without a window the size is 1024 by 768, a 4:3
// shape.
int OgreMenuOverlayStore::GetWindowHeight() const
{
    Ogre::RenderWindow* w = m_window ? m_window() : nullptr;
    return w ? static_cast<int>(w->getHeight()) : 768;
}
} // namespace Menu
} // namespace VX
