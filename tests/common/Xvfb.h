#pragma once
// An X server of the program's own for code that opens real GL windows
// (render tests, benchmarks): without a DISPLAY it starts Xvfb on the
// display the server picks itself, points DISPLAY at it, and stops it when
// the object goes. With a DISPLAY set it does nothing.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace VX
{
namespace Test
{
class Xvfb
{
public:
    Xvfb()
    {
        if (!std::getenv("DISPLAY"))
            m_pid = Start();
    }
    ~Xvfb()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

private:
    static int Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return 0;
        const int pid = fork();
        if (pid == 0)
        {
            close(fds[0]);
            // Keep the caller's output pipes free: ctest waits for every
            // process that holds them.
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0)
            {
                dup2(null, 1);
                dup2(null, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number and a newline once it is ready.
        std::string number;
        char c = 0;
        while (true)
        {
            const ssize_t n = read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty())
            setenv("DISPLAY", (":" + number).c_str(), 1);
        return pid;
    }

    int m_pid = 0;
};
} // namespace Test
} // namespace VX
