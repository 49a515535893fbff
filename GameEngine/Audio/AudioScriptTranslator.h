#pragma once
// Script translators for the sound blocks of the engine's scripts:
//
//   audio Car/crash            gapless_audio engine_taxi_idle
//   {                          {
//       audio_file crash.ogg       audio_file taxi_idle.ogg
//       random_file { a x.ogg b y.ogg }
//       looping no / streaming yes / gain 0.8
//   }                          }
//
// Each block becomes an AudioResource of the sound library.
#include <OgreScriptCompiler.h>
#include <OgreScriptTranslator.h>

class AudioResource;

class CAudioScriptTranslator : public Ogre::ScriptTranslator
{
public:
    void translate(Ogre::ScriptCompiler* compiler, const Ogre::AbstractNodePtr& node) override;

protected:
    // Fills the resource from the block's children; false for a block that
    // must not stay registered (no name or no file).
    static bool ReadBlock(Ogre::ScriptCompiler* compiler, Ogre::ObjectAbstractNode* obj, AudioResource& res);
};

class CGaplessAudioScriptTranslator : public CAudioScriptTranslator
{
public:
    void translate(Ogre::ScriptCompiler* compiler, const Ogre::AbstractNodePtr& node) override;
};

class CAudioScriptTranslatorManager : public Ogre::ScriptTranslatorManager
{
public:
    Ogre::ScriptTranslator* getTranslator(const Ogre::AbstractNodePtr& node) override;
    size_t getNumTranslators() const { return 1; }

    // The script files the blocks live in.
    static const char* ScriptPattern() { return "*.audio"; }

private:
    CAudioScriptTranslator mAudio;
    CGaplessAudioScriptTranslator mGapless;
};

// "yes", "YES", "Yes" and "1" are true; anything else is false.
bool AudioScriptTruth(const std::string& value);
