/*
 * Keeps a resource's file list free of duplicates and picks among its sound objects.
 */
#include "GameEngine/Audio/AudioResource.h"

#include <algorithm>
#include <cstdlib>

void AudioResource::AddFile(const std::string& file)
{
    if (std::find(files.begin(), files.end(), file) == files.end())
        files.push_back(file);
}

std::string AudioResource::PickSound()
{
    if (sounds.empty())
        return std::string();
    auto it = sounds.begin();
    if (sounds.size() > 1)
    {
        // With a, b and c, rolling a right after a moves on to b, and c after c wraps round to a.
        std::advance(it, std::rand() % int(sounds.size()));
        if (it->first == lastPlayed && ++it == sounds.end())
            it = sounds.begin();
    }
    lastPlayed = it->first;
    return lastPlayed;
}
