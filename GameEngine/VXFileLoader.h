#pragma once
// Opening resources by name and parsing them as XML. The default resource
// group is searched first, then every group.
#include <OgreDataStream.h>

#include <string>

class TiXmlDocument;

namespace VX
{
// Throws the engine's file-not-found exception when no group holds it.
Ogre::DataStreamPtr OpenResourceStream(const std::string& resourceName);
std::string ReadResourceText(const std::string& resourceName);

namespace FileLoader
{
// Throws invalid-state "There was an error with the XML file: <name>" when
// the text does not parse (the parser's line and reason go to the log).
void LoadXml(TiXmlDocument& document, const std::string& resourceName);
} // namespace FileLoader
} // namespace VX

namespace FileLoader = VX::FileLoader;
