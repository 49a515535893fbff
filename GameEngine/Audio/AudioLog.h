#pragma once
// The audio code's log lines go to the engine log (normal or critical level);
// LogOnce keeps a missing resource from flooding it every frame.
#include <string>

namespace VX
{
namespace Audio
{
void Log(const std::string& line, bool critical = false);
// Logs the line only the first time this key is seen.
void LogOnce(const std::string& key, const std::string& line, bool critical = false);
void ResetLogOnce();
} // namespace Audio
} // namespace VX
