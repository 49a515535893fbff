#pragma once
// One engine root without a render system for the whole test program, with
// a software buffer manager so meshes load, the generated content and the
// test data as resource locations.
#include <OgreSceneManager.h>

#include <string>

class TiXmlElement;

namespace scene_test
{
// A fresh generic scene manager (destroyed by the next call).
Ogre::SceneManager* FreshSceneManager();
// Parses an element from text (kept alive until the next call).
const TiXmlElement* Parse(const std::string& xml);
} // namespace scene_test
