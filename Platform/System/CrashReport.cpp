/*
 * Writes a text report with signal, fault address and backtrace when the process gets a fatal
 * signal, then lets that signal end it. Installation does the work the handler cannot do: it
 * copies the strings into static buffers, loads the unwinder and sets up a separate stack. The
 * handler then formats the path and header into stack arrays through a bounded writer.
 * CrashReportFileName uses the same formatter, so both give the same name for the same input.
 */
#include "Platform/System/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace VX
{
namespace System
{
namespace
{
// Fixed buffers filled at installation: the handler must not allocate.
char gFolder[1024];
// Longer input is cut: this one keeps at most 31 characters and the terminating zero.
char gVersion[32];
char gTitle[128];
char gAltStack[64 * 1024];

// A tiny append-only writer over a fixed buffer.
struct Text
{
    // The caller owns the buffer. The capacity includes the terminating zero and must be at least
    // 1.
    char* out;
    size_t cap;
    size_t len = 0;

    // Text that does not fit is dropped silently, and the buffer is terminated after each call.
    void Put(const char* s)
    {
        while (*s && len + 1 < cap)
            out[len++] = *s++;
        out[len] = '\0';
    }
    // Digits come out lowest first and are then reversed: 305 yields 5, 0, 3. The do-while makes
    // zero print as "0".
    void PutUnsigned(unsigned long long v)
    {
        char digits[24];
        int n = 0;
        do
        {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        char s[24];
        for (int i = 0; i < n; ++i)
            s[i] = digits[n - 1 - i];
        s[n] = '\0';
        Put(s);
    }
    // A 64-bit value has at most 16 hex digits, so "0x", digits and terminator just fit in 19
    // characters.
    void PutHex(unsigned long long v)
    {
        char s[19] = "0x";
        const char* hex = "0123456789abcdef";
        int n = 0;
        char digits[16];
        do
        {
            digits[n++] = hex[v & 15];
            v >>= 4;
        } while (v);
        for (int i = 0; i < n; ++i)
            s[2 + i] = digits[n - 1 - i];
        s[2 + n] = '\0';
        Put(s);
    }
};

// Numbers are not padded: folder "logs", version "1_2", code 11 and 5 March 2024, 07:08:09 give
// "logs/Vorlanx_v1_2_11_2024_3_5_T7_8_9.mdmp".
void FormatName(Text& t, const char* folder, const char* version, unsigned code, const CrashTime& tm)
{
    t.Put(folder);
    t.Put("/Vorlanx_v");
    t.Put(version);
    t.Put("_");
    t.PutUnsigned(code);
    const int fields[] = {tm.year, tm.month, tm.day};
    for (int f : fields)
    {
        t.Put("_");
        t.PutUnsigned(static_cast<unsigned>(f));
    }
    t.Put("_T");
    t.PutUnsigned(static_cast<unsigned>(tm.hour));
    t.Put("_");
    t.PutUnsigned(static_cast<unsigned>(tm.minute));
    t.Put("_");
    t.PutUnsigned(static_cast<unsigned>(tm.second));
    t.Put(".mdmp");
}

const char* SignalName(int sig)
{
    switch (sig)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// write() may take only part of the data, so the rest is retried; an error ends the attempt and
// leaves the output short.
void WriteAll(int fd, const char* s, size_t n)
{
    while (n > 0)
    {
        ssize_t w = ::write(fd, s, n);
        if (w <= 0)
            return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

// The handled signal stays blocked while this runs, so the one raised at the end is delivered on
// return, with the default action.
void OnCrash(int sig, siginfo_t* info, void*)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // Computed by hand in UTC, because localtime may lock or allocate.
    const CrashTime tm = CrashTimeFromEpoch(now.tv_sec);

    char path[1400];
    Text name{path, sizeof(path)};
    FormatName(name, gFolder, gVersion, static_cast<unsigned>(sig), tm);

    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0)
    {
        char head[512];
        Text t{head, sizeof(head)};
        t.Put(gTitle);
        t.Put(" crash report\nsignal: ");
        t.PutUnsigned(static_cast<unsigned>(sig));
        t.Put(" (");
        t.Put(SignalName(sig));
        t.Put(")\naddress: ");
        t.PutHex(reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr));
        t.Put("\nbacktrace:\n");
        // Written before unwinding, so the header is in the file even if the backtrace faults.
        WriteAll(fd, head, t.len);
        void* frames[64];
        const int n = backtrace(frames, 64);
        // Writes straight to the file, whereas backtrace_symbols would allocate its result.
        backtrace_symbols_fd(frames, n, fd);
        ::fsync(fd);
        ::close(fd);

        char msg[1500];
        Text m{msg, sizeof(msg)};
        m.Put("Vorlanx crashed; report written to ");
        m.Put(path);
        m.Put("\n");
        WriteAll(2, msg, m.len);
    }
    // SA_RESETHAND restored the default action: end the process with it.
    raise(sig);
}

void Copy(char* dst, size_t cap, const std::string& src)
{
    const size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
    memcpy(dst, src.data(), n);
    dst[n] = '\0';
}
} // namespace

CrashTime CrashTimeFromEpoch(long long seconds)
{
    long long days = seconds / 86400;
    long long rem = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a correction: -1 becomes day -1,
    // second 86399, which is 23:59:59 on 31 December 1969.
    if (rem < 0)
    {
        rem += 86400;
        --days;
    }
    // Civil date from a day count (proleptic Gregorian calendar).
    const long long z = days + 719468;
    // Days now count from 1 March of year 0, which puts the leap day at the end of a year. An era
    // is 400 years or 146097 days; the adjustment makes negative values round down.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Day 0 of the epoch gives era 4, year 369 and day 306, so mp is
    // 10, which becomes 1 January 1970.
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return CrashTime{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d),
                     static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60),
                     static_cast<int>(rem % 60)};
}

std::string CrashReportFileName(const std::string& folder, const std::string& version,
                                unsigned code, const CrashTime& time)
{
    // The spare 128 characters cover the fixed text and all the numbers, so nothing is cut.
    std::string buffer(folder.size() + version.size() + 128, '\0');
    Text t{&buffer[0], buffer.size()};
    FormatName(t, folder.c_str(), version.c_str(), code, time);
    buffer.resize(t.len);
    return buffer;
}

void InstallCrashReport(const std::string& folder, const std::string& versionUnderscore,
                        const std::string& title)
{
    // The buffers must be filled before the handlers are installed below, since a crash may come
    // right after that.
    Copy(gFolder, sizeof(gFolder), folder);
    Copy(gVersion, sizeof(gVersion), versionUnderscore);
    Copy(gTitle, sizeof(gTitle), title);

    // The first backtrace() call loads the unwinder, which allocates: do it now.
    void* frames[4];
    backtrace(frames, 4);

    // A stack of its own, so a stack overflow can still be reported.
    stack_t ss{};
    ss.ss_sp = gAltStack;
    ss.ss_size = sizeof(gAltStack);
    // Applies to the calling thread only; other threads keep running handlers on their own stacks.
    sigaltstack(&ss, nullptr);

    struct sigaction sa{};
    sa.sa_sigaction = OnCrash;
    // SA_SIGINFO supplies the fault address, SA_ONSTACK selects the separate stack, and
    // SA_RESETHAND keeps a repeat of the same signal from entering the handler again.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(sig, &sa, nullptr);
}
} // namespace System
} // namespace VX
