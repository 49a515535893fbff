#pragma once
// Timed sections of the engine profiler, shown by the console's
// "show_profiler 1". Debian builds OGRE with its profiling macros empty, but
// the profiler itself is in the library: the game opens and closes its
// sections here. Without a profiler (headless tests) a section costs one
// null check.
#include <OgreProfiler.h>

namespace VX
{
inline void ProfileBegin(const char* name)
{
    if (Ogre::Profiler* profiler = Ogre::Profiler::getSingletonPtr())
        profiler->beginProfile(name);
}

inline void ProfileEnd(const char* name)
{
    if (Ogre::Profiler* profiler = Ogre::Profiler::getSingletonPtr())
        profiler->endProfile(name);
}

// A section for the rest of the enclosing scope.
class ScopedProfile
{
public:
    explicit ScopedProfile(const char* name) : m_name(name) { ProfileBegin(name); }
    ~ScopedProfile() { ProfileEnd(m_name); }
    ScopedProfile(const ScopedProfile&) = delete;
    ScopedProfile& operator=(const ScopedProfile&) = delete;

private:
    const char* m_name;
};
} // namespace VX

#define VX_PROFILE_JOIN2(a, b) a##b
#define VX_PROFILE_JOIN(a, b) VX_PROFILE_JOIN2(a, b)
#define VX_PROFILE(name) ::VX::ScopedProfile VX_PROFILE_JOIN(vxProfileSection, __LINE__)(name)
#define VX_PROFILE_BEGIN(name) ::VX::ProfileBegin(name)
#define VX_PROFILE_END(name) ::VX::ProfileEnd(name)
