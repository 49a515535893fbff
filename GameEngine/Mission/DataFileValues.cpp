/*
 * Turns attribute texts into numbers in three steps: fetch the text, convert it, then check its
 * range. A missing text returns the default silently, while a failed conversion or range check
 * first goes through LogFieldError, which adds the place in the file and passes the line to
 * LogError. The default itself is not checked against the range.
 */
#include "GameEngine/Mission/DataFileValues.h"

#include <OgreLogManager.h>
#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace VX
{
namespace DataFile
{
namespace
{
const char* AttributeText(const TiXmlElement* element, const char* attribute)
{
    const char* text = element ? element->Attribute(attribute) : nullptr;
    return text && *text ? text : nullptr;
}

// Stream output keeps the messages short: 3600 stays "3600", where std::to_string would give
// "3600.000000".
std::string Text(double value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

// Accepts "12 " but rejects "12x" and "12 5", which the strto functions would otherwise read as
// 12.
bool OnlySpaceLeft(const char* end)
{
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}
} // namespace

void LogError(const std::string& message)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(message, Ogre::LML_CRITICAL);
    else
        std::cerr << message << '\n';
}

void LogFieldError(const std::string& file, const TiXmlElement* element, const char* attribute,
                   const std::string& problem)
{
    std::string where = file;
    // Without an element the message names just the file and the attribute.
    if (element)
        where += " line " + std::to_string(element->Row()) + ", " + element->ValueStr();
    LogError(where + " \"" + attribute + "\": " + problem);
}

int ReadInt(const std::string& file, const TiXmlElement* element, const char* attribute, int defaultValue,
            long long minValue, long long maxValue)
{
    const char* text = AttributeText(element, attribute);
    if (!text)
        return defaultValue;
    // strtoll sets errno on overflow but doesn't clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // No digits at all leave end at text. "1.5" is rejected as well, because conversion stops at
    // the point.
    if (end == text || !OnlySpaceLeft(end) || errno == ERANGE)
    {
        LogFieldError(file, element, attribute,
                      "\"" + std::string(text) + "\" is not a whole number; using " + std::to_string(defaultValue));
        return defaultValue;
    }
    // Compared as long long, before the cast, so a value too large for int is caught here as long
    // as the caller's limits fit int.
    if (value < minValue || value > maxValue)
    {
        LogFieldError(file, element, attribute,
                      std::string(text) + " is outside " + std::to_string(minValue) + ".." + std::to_string(maxValue) +
                          "; using " + std::to_string(defaultValue));
        return defaultValue;
    }
    return static_cast<int>(value);
}

double ReadReal(const std::string& file, const TiXmlElement* element, const char* attribute, double defaultValue,
                double minValue, double maxValue)
{
    const char* text = AttributeText(element, attribute);
    if (!text)
        return defaultValue;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The finite check rejects "inf", "nan" and overflowing texts such as "1e999". NaN has to be
    // stopped here, since both range comparisons below are false for it.
    if (end == text || !OnlySpaceLeft(end) || !std::isfinite(value))
    {
        LogFieldError(file, element, attribute,
                      "\"" + std::string(text) + "\" is not a number; using " + Text(defaultValue));
        return defaultValue;
    }
    if (value < minValue || value > maxValue)
    {
        LogFieldError(file, element, attribute,
                      std::string(text) + " is outside " + Text(minValue) + ".." + Text(maxValue) + "; using " +
                          Text(defaultValue));
        return defaultValue;
    }
    return value;
}
} // namespace DataFile
} // namespace VX
