#pragma once
// Error and warning boxes. The text always goes to stderr and to the engine
// log (when one exists); a GTK message dialog is shown only when a display
// can be opened, so a headless run never blocks.
#include <string>

namespace VX
{
namespace System
{
void ShowErrorBox(const std::string& caption, const std::string& text);
void ShowWarningBox(const std::string& caption, const std::string& text);

// True when GTK could be initialised on a display (tried once).
bool HasDisplay();
} // namespace System
} // namespace VX
