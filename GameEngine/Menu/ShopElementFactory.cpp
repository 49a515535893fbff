/*
 * Creates Ogre overlay elements at run time and keeps a wrapper for each in a map keyed by element
 * name. Callers create an element, attach it to a container or an overlay, and later hand it to
 * Destroy, which detaches and frees it. GetShopElementFactory returns the installed factory, or
 * the built-in one when none is set. Destroy looks only in its own map, so an element has to go
 * back to the factory that made it.
 */
#include "GameEngine/Menu/ShopElementFactory.h"

#include "GameEngine/Menu/OgreMenuElement.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

#include <map>
#include <memory>

namespace
{
class CreatedElement final : public VX::Menu::OgreMenuElement
{
public:
    explicit CreatedElement(Ogre::OverlayElement* e) : OgreMenuElement(e) {}
    std::vector<VX::Menu::IMenuElement*> GetChildren() override { return {}; }

    std::string m_overlay; // set when added to an overlay as a top-level element
};

class OgreShopElementFactory final : public IShopElementFactory
{
public:
    VX::Menu::IMenuElement& CreatePanel(const std::string& name, const std::string& material) override
    {
        Ogre::OverlayElement* e = Ogre::OverlayManager::getSingleton().createOverlayElement("Panel", name);
        e->setMetricsMode(Ogre::GMM_RELATIVE);
        e->setMaterialName(material);
        e->hide();
        return Keep(e);
    }
    VX::Menu::IMenuElement& CreateText(const std::string& name, const std::string& font, float charHeight) override
    {
        auto* t = static_cast<Ogre::TextAreaOverlayElement*>(
            Ogre::OverlayManager::getSingleton().createOverlayElement("TextArea", name));
        t->setMetricsMode(Ogre::GMM_RELATIVE);
        t->setFontName(font);
        t->setCharHeight(charHeight);
        // Created texts are the rows' prices: they end where the level's star begins.
        t->setAlignment(Ogre::TextAreaOverlayElement::Right);
        t->hide();
        return Keep(t);
    }
    void AddToContainer(VX::Menu::IMenuElement& element, const std::string& container) override
    {
        auto* parent = dynamic_cast<Ogre::OverlayContainer*>(
            Ogre::OverlayManager::getSingleton().getOverlayElement(container));
        // The downcast relies on the element having come from this factory. If the named parent
        // isn't a container, the element stays unattached.
        if (parent)
            parent->addChild(static_cast<CreatedElement&>(element).m_e);
    }
    void AddToOverlay(VX::Menu::IMenuElement& element, const std::string& overlay) override
    {
        Ogre::Overlay* o = Ogre::OverlayManager::getSingleton().getByName(overlay);
        auto& created = static_cast<CreatedElement&>(element);
        // Ogre takes only containers at an overlay's top level, so a text element is left
        // unattached here.
        if (o && created.m_e->isContainer())
        {
            o->add2D(static_cast<Ogre::OverlayContainer*>(created.m_e));
            created.m_overlay = overlay;
        }
    }
    void Destroy(VX::Menu::IMenuElement& element) override
    {
        // An element that isn't in the map is ignored.
        auto it = m_elements.find(element.GetName());
        if (it == m_elements.end())
            return;
        CreatedElement& created = *it->second;
        // Detach first, destroy second: the overlay or parent would otherwise keep a pointer to a
        // freed element. The map entry goes last, because created refers to the wrapper it owns.
        if (!created.m_overlay.empty())
            if (Ogre::Overlay* o = Ogre::OverlayManager::getSingleton().getByName(created.m_overlay))
                o->remove2D(static_cast<Ogre::OverlayContainer*>(created.m_e));
        if (Ogre::OverlayContainer* parent = created.m_e->getParent())
            parent->removeChild(created.m_e->getName());
        Ogre::OverlayManager::getSingleton().destroyOverlayElement(created.m_e);
        m_elements.erase(it);
    }

private:
    VX::Menu::IMenuElement& Keep(Ogre::OverlayElement* e)
    {
        // The wrapper lives behind a unique_ptr, so references handed out stay valid while other
        // elements come and go.
        auto& slot = m_elements[e->getName()];
        slot = std::make_unique<CreatedElement>(e);
        return *slot;
    }
    std::map<std::string, std::unique_ptr<CreatedElement>> m_elements;
};

IShopElementFactory* gFactory = nullptr;
} // namespace

void SetShopElementFactory(IShopElementFactory* factory) { gFactory = factory; }

IShopElementFactory& GetShopElementFactory()
{
    static OgreShopElementFactory engine;
    return gFactory ? *gFactory : engine;
}
