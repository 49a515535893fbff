#pragma once
// One "audio" or "gapless_audio" script block: its files, flags and the
// sound objects made for it.
#include <map>
#include <string>
#include <vector>

class AudioResource
{
public:
    float gain = 1.0f;
    bool looping = false;
    bool streaming = false;
    std::string name;
    float volume = 1.0f;
    std::vector<std::string> files;
    std::map<std::string, std::string> sounds;  // sound object name -> file
    std::string lastPlayed;

    // Appends a file unless it is already listed.
    void AddFile(const std::string& file);

    // A random sound object, never the one picked last (with two or more);
    // empty without sound objects.
    std::string PickSound();
};
