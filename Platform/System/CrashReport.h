#pragma once
// Crash report: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT a short text
// report (signal, faulting address, backtrace) is written into the per-user
// folder, then the process ends with the signal's default action. Everything
// the handler needs is prepared at installation; the handler itself only
// makes async-signal-safe calls.
#include <string>

namespace VX
{
namespace System
{
struct CrashTime
{
    int year, month, day, hour, minute, second; // UTC, month 1..12
};

// folder + "/Vorlanx_v" + version + "_" + code + "_" + Y_M_D_T h_m_s + ".mdmp",
// numbers in decimal without leading zeros. version uses "_" separators.
std::string CrashReportFileName(const std::string& folder, const std::string& version,
                                unsigned code, const CrashTime& time);

// UTC civil time of a count of seconds since 1970 (no locale, no locks).
CrashTime CrashTimeFromEpoch(long long seconds);

// Installs the handlers. versionUnderscore is "1_0_6", title the report's
// first line (for example "Vorlanx v1.0.6").
void InstallCrashReport(const std::string& folder, const std::string& versionUnderscore,
                        const std::string& title);
} // namespace System
} // namespace VX
