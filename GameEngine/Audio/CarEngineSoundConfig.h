#pragma once
// A car's engine-sound configuration ("Scripts/Audio/car_<car>.xml"):
//
//   <car_engine_audio>
//     <gears> <gear max_speed="0.3" speed_approach_factor="0.6"/> ... </gears>
//     <states> <state name="CES_Idle" sound="engine_taxi_idle"/> ... </states>
//   </car_engine_audio>
//
// Gears are compared with the engine's rev value (0..1); a state names the
// "gapless_audio" block it plays.
#include <map>
#include <string>
#include <vector>

struct EngineSoundGear
{
    float maxSpeed = 1.0f;
    float speedApproachFactor = 2.0f;  // rev gain per second in this gear's state
};

struct CarEngineSoundConfig
{
    std::vector<EngineSoundGear> gears;  // gear 1 first
    std::map<std::string, std::string> sounds;  // state name -> gapless block

    // Four gears, so every gear state has one to read.
    CarEngineSoundConfig();
    void Clear();
    void SetDefaultGears();
};

// Parses the XML text of file; false with a message naming the file and the
// element or attribute at fault. Bad gear or state elements are skipped
// (warnings appended to *warnings).
bool ParseCarEngineSoundConfig(const std::string& text, const std::string& file, CarEngineSoundConfig& out,
                               std::string* error, std::vector<std::string>* warnings);
