/*
 * Turns the XML text of a car's engine-sound script into a list of gears and a map from state
 * names to sounds. Broken XML or a wrong root element fails the whole parse, while a bad gear or
 * state costs only itself and adds a warning. A successful parse leaves at least one gear, because
 * an empty list is replaced by the defaults.
 */
#include "GameEngine/Audio/CarEngineSoundConfig.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

CarEngineSoundConfig::CarEngineSoundConfig() { SetDefaultGears(); }

void CarEngineSoundConfig::Clear()
{
    gears.clear();
    sounds.clear();
}

void CarEngineSoundConfig::SetDefaultGears()
{
    // The limits cut the 0..1 rev range into equal quarters, so a rev value of 0.6 falls between
    // the second and third gear's limits.
    gears = {{0.25f, 2.0f}, {0.5f, 2.0f}, {0.75f, 2.0f}, {1.0f, 2.0f}};
}

namespace
{
bool ReadReal(const TiXmlElement* e, const char* attr, float lo, float hi, float& out, std::string& why)
{
    const char* text = e->Attribute(attr);
    if (!text || !*text)
    {
        why = std::string("missing attribute \"") + attr + "\"";
        return false;
    }
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // No digits leaves end at text, and trailing characters leave *end non-zero, so "abc" and
    // "0.3x" both fail. strtod also accepts "nan", which would slip through both range comparisons
    // without the isfinite test.
    if (end == text || *end != '\0' || !std::isfinite(v) || v < lo || v > hi)
    {
        // to_string writes six decimals, so the cut to four characters shows 0 as "0.00" and 1000
        // as "1000".
        why = std::string("attribute \"") + attr + "\" = \"" + text + "\" is not a number of " +
              std::to_string(lo).substr(0, 4) + " to " + std::to_string(hi).substr(0, 4);
        return false;
    }
    out = float(v);
    return true;
}
} // namespace

bool ParseCarEngineSoundConfig(const std::string& text, const std::string& file, CarEngineSoundConfig& out,
                               std::string* error, std::vector<std::string>* warnings)
{
    TiXmlDocument doc;
    OgreMaxUtilities::ParseXmlText(doc, text);
    if (doc.Error())
    {
        *error = file + ": XML error at line " + std::to_string(doc.ErrorRow()) + ": " + doc.ErrorDesc();
        return false;
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root || std::string(root->Value()) != "car_engine_audio")
    {
        *error = file + ": the root element must be \"car_engine_audio\"";
        return false;
    }
    // Clearing waits until the root is accepted, so a failed parse leaves out as it was. It also
    // drops the constructor's default gears, which would otherwise stay in front of the parsed
    // ones.
    out.Clear();
    auto warn = [&](const std::string& w) {
        if (warnings)
            warnings->push_back(file + ": " + w);
    };
    if (const TiXmlElement* gears = root->FirstChildElement("gears"))
    {
        int index = 0;
        for (const TiXmlElement* g = gears->FirstChildElement(); g; g = g->NextSiblingElement())
        {
            // Skipped gears are counted too, so the number in a warning is the element's place in
            // the script, not in out.gears.
            ++index;
            EngineSoundGear gear;
            std::string why;
            if (!ReadReal(g, "max_speed", 0.0f, 1000.0f, gear.maxSpeed, why) ||
                !ReadReal(g, "speed_approach_factor", 0.0f, 1000.0f, gear.speedApproachFactor, why))
            {
                warn("gear " + std::to_string(index) + " skipped: " + why);
                continue;
            }
            out.gears.push_back(gear);
        }
    }
    if (const TiXmlElement* states = root->FirstChildElement("states"))
    {
        for (const TiXmlElement* s = states->FirstChildElement(); s; s = s->NextSiblingElement())
        {
            const char* name = s->Attribute("name");
            const char* sound = s->Attribute("sound");
            if (!name || !*name || !sound || !*sound)
            {
                warn(std::string("state element skipped: missing attribute \"") + (!name || !*name ? "name" : "sound") +
                     "\"");
                continue;
            }
            // A later state with the same name replaces the earlier sound.
            out.sounds[name] = sound;
        }
    }
    if (out.gears.empty())
    {
        warn("no usable gear; using the default gears");
        out.SetDefaultGears();
    }
    return true;
}
