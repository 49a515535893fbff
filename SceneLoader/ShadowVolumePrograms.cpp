#include "SceneLoader/ShadowVolumePrograms.h"

#include <OgreGpuProgramManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreScriptCompiler.h>

#ifndef VX_OGRE_MEDIA_DIR
#define VX_OGRE_MEDIA_DIR "/usr/share/OGRE/Media"
#endif

namespace OgreMax
{
void EnsureShadowVolumePrograms()
{
    if (Ogre::GpuProgramManager::getSingleton().getByName("Ogre/ShadowExtrudePointLight", Ogre::RGN_INTERNAL))
        return;
    // The engine looks for them in its internal group: add the folder there
    // and compile the script into that group.
    auto& rgm = Ogre::ResourceGroupManager::getSingleton();
    rgm.addResourceLocation(VX_OGRE_MEDIA_DIR "/ShadowVolume", "FileSystem", Ogre::RGN_INTERNAL);
    Ogre::DataStreamPtr script = rgm.openResource("ShadowVolumeExtude.program", Ogre::RGN_INTERNAL);
    Ogre::ScriptCompilerManager::getSingleton().parseScript(script, Ogre::RGN_INTERNAL);
}
} // namespace OgreMax
