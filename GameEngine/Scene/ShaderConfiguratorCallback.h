#pragma once
// Sets the preprocessor defines of the unified Phong lighting programs from
// the "Shadow Type" setting while the material scripts are compiled. As the
// game's one script compiler listener it also refuses scripts the engine's
// compiler cannot survive (ScriptBlockCheck.h).
#include <OgreScriptCompiler.h>

#include <functional>
#include <string>

namespace VX
{
class ShaderConfiguratorCallback : public Ogre::ScriptCompilerListener
{
public:
    // Reads a setting: key and default in, value out.
    using SettingReader = std::function<std::string(const std::string&, const std::string&)>;

    explicit ShaderConfiguratorCallback(SettingReader settings);

    bool handleEvent(Ogre::ScriptCompiler* compiler, Ogre::ScriptCompilerEvent* evt, void* retval) override;
    void preConversion(Ogre::ScriptCompiler* compiler, Ogre::ConcreteNodeListPtr nodes) override;

    // The defines a program of that name gets with that "Shadow Type", or
    // the empty text when the name is not one of the lighting programs.
    static std::string DefinesFor(const std::string& programName, const std::string& shadowType);

private:
    SettingReader settings;
};
} // namespace VX
