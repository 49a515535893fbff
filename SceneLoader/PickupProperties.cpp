/*
 * Overlays a scene element's optional settings on a pickup record, so values already in the record
 * serve as defaults for the children that are missing.
 */
#include "SceneLoader/PickupProperties.h"

#include "SceneLoader/OgreMaxUtilities.h"

#include <tinyxml.h>

void ReadEntityProperties(const TiXmlElement* element, PickupProperties& properties)
{
    using namespace OgreMax::OgreMaxUtilities;
    const TiXmlElement* p = element->FirstChildElement("properties");
    if (!p)
        return;
    if (const TiXmlElement* c = p->FirstChildElement("qtvalue"))
        properties.quantity = ReadIntAttr(c, "value", 10);
    // A respawn child with an empty or absent value gives 10, whereas a missing child keeps the
    // record's value, 5 if untouched.
    if (const TiXmlElement* c = p->FirstChildElement("respawn"))
        properties.respawn = ReadIntAttr(c, "value", 10);
    if (const TiXmlElement* c = p->FirstChildElement("explosion"))
        properties.explosion = ReadBoolAttr(c, "value", false);
    if (const TiXmlElement* c = p->FirstChildElement("mass"))
        properties.mass = ReadIntAttr(c, "value", 10);
    if (const TiXmlElement* c = p->FirstChildElement("particle"))
        properties.particleName = ReadStringAttrOrDefault(c, "name", "PEExamples/Blood");
}
