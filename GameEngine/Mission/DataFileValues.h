#pragma once
// Checked reading of the numbers in the game's XML data files (prices,
// rewards, combos). Absent or empty attributes give the caller's default
// quietly; a text that is not a number, or a number outside the field's
// range, is logged with the file, line, element and attribute and also
// gives the default, so a typo in a data file is found in the log instead
// of turning into a silent 0.
#include <climits>
#include <string>

class TiXmlElement;

namespace VX
{
namespace DataFile
{
// "<file> line <row>, <element> \"<attribute>\": <problem>" to the log.
void LogFieldError(const std::string& file, const TiXmlElement* element, const char* attribute,
                   const std::string& problem);
// To the engine log as critical; to stderr before the log exists.
void LogError(const std::string& message);

int ReadInt(const std::string& file, const TiXmlElement* element, const char* attribute, int defaultValue,
            long long minValue = INT_MIN, long long maxValue = INT_MAX);
double ReadReal(const std::string& file, const TiXmlElement* element, const char* attribute, double defaultValue,
                double minValue, double maxValue);
} // namespace DataFile
} // namespace VX
