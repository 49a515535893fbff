#pragma once
// Reading a car definition file from the game's resources. A file that is
// missing or does not parse gives false and a log line naming it, and the
// readers keep their defaults.
#include <string>

class TiXmlDocument;
class TiXmlElement;

bool LoadCarFileDocument(const std::string& resourceName, TiXmlDocument& document);
// Parses text as a car file (tests, reloads); the name is for the log.
bool ParseCarFileText(const std::string& text, const std::string& name, TiXmlDocument& document);

// Attribute readers: a missing or empty attribute gives the fallback.
double CarFileReal(const TiXmlElement* element, const char* attribute, double fallback);
int CarFileInt(const TiXmlElement* element, const char* attribute, int fallback);

void LogCarFileMessage(const std::string& message);
