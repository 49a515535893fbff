/*
 * Replaces a file through a sibling ".tmp" file. The data is flushed before the rename and the
 * folder after it, so the target name does not come to stand for half-written data. Both public
 * functions build the temporary name the same way, so the suffix must change in both.
 */
#include "GameEngine/Application/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace VX
{
namespace
{
// The rename is only lasting once the folder's own entry is on the disk.
void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    errno = 0;
    const char* data = text.data();
    size_t left = text.size();
    bool ok = true;
    while (left > 0)
    {
        const ssize_t n = ::write(fd, data, left);
        if (n <= 0)
        {
            // A write that returns 0 sets no errno, so a cause is supplied here.
            if (n == 0)
                errno = ENOSPC;
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The call stands before "&& ok" so that it runs even after a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0)
    {
        SyncFolderOf(path);
        return true;
    }
    const int error = errno;
    std::remove(temp.c_str());
    errno = error;
    return false;
}

void RemoveStaleTemporary(const std::string& path)
{
    const std::string temp = path + ".tmp";
    if (::unlink(temp.c_str()) == 0)
        SyncFolderOf(path);
}
} // namespace VX
