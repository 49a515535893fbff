/*
 * Builds the store's element tree from a script and answers lookups by name. LoadScript goes line
 * by line and lets the first word decide what a line means, while a stack of open blocks gives
 * each new element its parent. The maps own the objects; the stack, the parents and the overlays
 * hold plain pointers to them. A missing name ends in ThrowItemNotFound, except in FindOverlay,
 * which returns null.
 */
#include "mock_overlay_store.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

void MockOverlayStore::LoadScript(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    MockOverlay* overlay = nullptr;
    std::vector<MockElement*> open; // elements whose block is open
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string key;
        // An opening brace needs no action because the header line has already opened the element.
        if (!(words >> key) || key.rfind("//", 0) == 0 || key == "{")
            continue;
        if (key == "overlay")
        {
            auto o = std::make_unique<MockOverlay>();
            words >> o->name;
            overlay = o.get();
            overlays[o->name] = std::move(o);
        }
        else if (key == "overlay_element")
        {
            auto e = std::make_unique<MockElement>();
            words >> e->name >> e->type;
            if (open.empty())
            {
                // The overlay's zorder line must come before its elements, as depth is worked out
                // on the spot. With zorder 5 a container gets 500, its child 501 and a grandchild
                // 502.
                e->z = overlay->z * 100;
                overlay->containers.push_back(e.get());
            }
            else
            {
                e->parent = open.back();
                e->z = open.back()->z + 1;
                open.back()->children.push_back(e.get());
            }
            open.push_back(e.get());
            // Only ownership moves, so the pointers stored above stay valid. The map holds one
            // element per name, so names must be unique across all overlays.
            elements[e->name] = std::move(e);
        }
        else if (key == "}")
        {
            // A closing brace with no element open ends the overlay itself and changes nothing
            // here.
            if (!open.empty())
                open.pop_back();
        }
        else if (key == "zorder" && overlay)
            words >> overlay->z;
        else if (!open.empty())
        {
            MockElement& e = *open.back();
            if (key == "left")
                words >> e.left;
            else if (key == "top")
                words >> e.top;
            else if (key == "width")
                words >> e.width;
            else if (key == "height")
                words >> e.height;
            else if (key == "material")
                words >> e.material;
            else if (key == "colour_top" || key == "colour_bottom")
            {
                Ogre::ColourValue c;
                // Only three components are read; alpha keeps the default of 1.
                words >> c.r >> c.g >> c.b;
                (key == "colour_top" ? e.colourTop : e.colourBottom) = c;
            }
            else if (key == "caption")
            {
                std::string rest;
                // The rest of the line starts with the separating space. Just that one character
                // is dropped, so further leading spaces stay in the caption.
                std::getline(words, rest);
                e.caption = rest.empty() ? rest : rest.substr(1);
            }
        }
    }
}

VX::Menu::IMenuElement& MockOverlayStore::GetElement(const std::string& name)
{
    auto it = elements.find(name);
    if (it == elements.end())
        VX::Menu::ThrowItemNotFound("OverlayElement with name " + name + " not found.", "MockOverlayStore");
    return *it->second;
}

VX::Menu::IMenuOverlay* MockOverlayStore::FindOverlay(const std::string& name)
{
    auto it = overlays.find(name);
    return it == overlays.end() ? nullptr : it->second.get();
}

VX::Menu::IMenuOverlay& MockOverlayStore::GetOverlay(const std::string& name)
{
    if (auto* o = FindOverlay(name))
        return *o;
    VX::Menu::ThrowItemNotFound("Could not find overlay " + name, "MockOverlayStore");
}
