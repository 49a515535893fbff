/*
 * Adapts an Ogre overlay element to the menus' IMenuElement interface. Calls go straight to the
 * wrapped element and no values are cached, so a read also reflects changes made directly through
 * Ogre.
 */
#pragma once
// A menu element over an engine overlay element: what every engine-backed
// element shares. Its children are the owner's business (authored elements
// wrap theirs, elements made at run time have none).
#include "GameEngine/Menu/MenuOverlayStore.h"

#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

namespace VX
{
namespace Menu
{
// The pointer is not owned and is used without a null check, so it must be valid and the engine
// element must outlive this wrapper.
class OgreMenuElement : public IMenuElement
{
public:
    explicit OgreMenuElement(Ogre::OverlayElement* e) : m_e(e) {}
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
    // The value is narrowed to an unsigned 16-bit number, so z has to stay within 0 to 65535;
    // 65536 would wrap to 0.
    void SetZOrder(int z) override { m_e->_notifyZOrder(static_cast<Ogre::ushort>(z)); }
    // An element without a parent reports 0, so offsets computed from the parent then count from
    // zero.
    int GetParentZOrder() const override { return m_e->getParent() ? m_e->getParent()->getZOrder() : 0; }
    void SetCaption(const std::string& caption) override { m_e->setCaption(caption); }
    std::string GetCaption() const override { return m_e->getCaption(); }
    // These colours exist on text areas alone; for other element types the cast gives null and the
    // call does nothing.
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

    Ogre::OverlayElement* m_e;
};
} // namespace Menu
} // namespace VX
