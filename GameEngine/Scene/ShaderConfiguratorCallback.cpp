#include "GameEngine/Scene/ShaderConfiguratorCallback.h"
#include "GameEngine/Scene/ScriptBlockCheck.h"

#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>

#include <regex>

namespace VX
{
ShaderConfiguratorCallback::ShaderConfiguratorCallback(SettingReader s) : settings(std::move(s)) {}

std::string ShaderConfiguratorCallback::DefinesFor(const std::string& name, const std::string& shadowType)
{
    // The lighting programs exist as GLSL for the GL render system; the
    // HLSL names of the Direct3D build keep working.
    static const std::regex pattern("Talvor/UnifiedPhongShadowed(FP|VP)_(\\d)Light(s?)_(HLSL|GLSL)");
    std::smatch m;
    if (!std::regex_match(name, m, pattern))
        return std::string();
    int noShadow = 1, pcf = 0;
    if (shadowType == "Soft")
        noShadow = 0, pcf = 1;
    else if (shadowType == "Normal")
        noShadow = 0;
    return "MAX_LIGHTS_COUNT=" + m[2].str() + ",NO_SHADOW=" + std::to_string(noShadow) +
           ",PCF=" + std::to_string(pcf);
}

void ShaderConfiguratorCallback::preConversion(Ogre::ScriptCompiler* compiler, Ogre::ConcreteNodeListPtr nodes)
{
    RefuseUnclosedBlocks(compiler, nodes);
}

bool ShaderConfiguratorCallback::handleEvent(Ogre::ScriptCompiler*, Ogre::ScriptCompilerEvent* evt, void* retval)
{
    if (evt->mType != Ogre::CreateGpuProgramScriptCompilerEvent::eventType)
        return false;
    auto* e = static_cast<Ogre::CreateGpuProgramScriptCompilerEvent*>(evt);
    std::string defines = DefinesFor(e->mName, settings ? settings("Shadow Type", "None") : "None");
    if (defines.empty())
        return false;
    // OGRE 1.12 does not pass a high-level program's language with the
    // event; the lighting programs carry it in their name.
    std::string language = e->mSyntax;
    if (language.empty())
        language = e->mName.compare(e->mName.size() - 4, 4, "GLSL") == 0 ? "glsl" : "hlsl";
    Ogre::HighLevelGpuProgramPtr program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(
        e->mName, e->mResourceGroup, language, e->mProgramType);
    program->setSourceFile(e->mSource);
    program->setParameter("preprocessor_defines", defines);
    *static_cast<Ogre::GpuProgram**>(retval) = program.get();
    return true;
}
} // namespace VX
