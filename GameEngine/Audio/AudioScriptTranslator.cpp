/*
 * Turns parsed audio blocks of Ogre scripts into entries of the sound library. The manager picks
 * one of its two translators by the block's class word; that translator has the shared ReadBlock
 * fill a local resource and then copies it into the library entry of the block's name. A block
 * that ends up without a name or a file removes the entry instead, so parsing a script again
 * replaces what an earlier parse left. The gapless translator differs in the library calls it uses
 * and in starting with looping on.
 */
#include "GameEngine/Audio/AudioScriptTranslator.h"

#include "GameEngine/Audio/AudioResource.h"
#include "GameEngine/Audio/SoundLibrary.h"

using namespace Ogre;

bool AudioScriptTruth(const std::string& value)
{
    // The comparison is exact, so "true" or "on" switches a flag off.
    return value == "yes" || value == "YES" || value == "Yes" || value == "1";
}

namespace
{
// The first value of a property as a string; errors go to the compiler.
bool FirstString(ScriptCompiler* compiler, PropertyAbstractNode* prop, String* out)
{
    if (prop->values.empty())
    {
        compiler->addError(ScriptCompiler::CE_STRINGEXPECTED, prop->file, prop->line);
        return false;
    }
    const AbstractNodePtr& v = prop->values.front();
    if (v->type != ANT_ATOM)
    {
        compiler->addError(ScriptCompiler::CE_INVALIDPARAMETERS, prop->file, prop->line);
        return false;
    }
    *out = static_cast<AtomAbstractNode*>(v.get())->value;
    return true;
}
} // namespace

bool CAudioScriptTranslator::ReadBlock(ScriptCompiler* compiler, ObjectAbstractNode* obj, AudioResource& res)
{
    for (const AbstractNodePtr& child : obj->children)
    {
        if (child->type == ANT_PROPERTY)
        {
            auto* prop = static_cast<PropertyAbstractNode*>(child.get());
            String value;
            if (prop->name == "audio_file")
            {
                if (FirstString(compiler, prop, &value))
                    res.AddFile(value);
            }
            else if (prop->name == "looping")
            {
                // A rejected value leaves the flag as it was and the rest of the block is still
                // read.
                if (FirstString(compiler, prop, &value))
                    res.looping = AudioScriptTruth(value);
            }
            else if (prop->name == "streaming")
            {
                if (FirstString(compiler, prop, &value))
                    res.streaming = AudioScriptTruth(value);
            }
            else if (prop->name == "gain")
            {
                if (prop->values.empty())
                    compiler->addError(ScriptCompiler::CE_STRINGEXPECTED, prop->file, prop->line);
                else
                {
                    // Read as a number, not through FirstString; when it does not parse, the
                    // resource keeps the gain it came with.
                    Real g = 1;
                    if (getReal(prop->values.front(), &g))
                        res.gain = float(g);
                    else
                        compiler->addError(ScriptCompiler::CE_INVALIDPARAMETERS, prop->file, prop->line);
                }
            }
        }
        else if (child->type == ANT_OBJECT)
        {
            auto* sub = static_cast<ObjectAbstractNode*>(child.get());
            if (sub->cls != "random_file")
                continue;
            // Property names are mere labels in here: a line "a x.ogg" adds x.ogg, whatever stands
            // in place of "a".
            for (const AbstractNodePtr& entry : sub->children)
            {
                if (entry->type != ANT_PROPERTY)
                    continue;
                String value;
                if (FirstString(compiler, static_cast<PropertyAbstractNode*>(entry.get()), &value))
                    res.AddFile(value);
            }
        }
        else
            processNode(compiler, child);
    }
    // A faulty property does not fail the block by itself; one added file and a name are enough.
    return !obj->name.empty() && !res.files.empty();
}

void CAudioScriptTranslator::translate(ScriptCompiler* compiler, const AbstractNodePtr& node)
{
    auto* obj = static_cast<ObjectAbstractNode*>(node.get());
    CSoundLibrary* lib = CSoundLibrary::Get();
    AudioResource parsed;
    // Parsed even without a library, so that script errors still reach the compiler.
    bool keep = ReadBlock(compiler, obj, parsed);
    if (!lib)
        return;
    if (!keep)
    {
        lib->RemoveAudioResource(obj->name);
        return;
    }
    if (AudioResource* res = lib->AddAudioResource(obj->name))
    {
        // The copy below overwrites the whole entry, name included, so the name has to be in the
        // local first.
        parsed.name = obj->name;
        *res = parsed;
    }
}

void CGaplessAudioScriptTranslator::translate(ScriptCompiler* compiler, const AbstractNodePtr& node)
{
    auto* obj = static_cast<ObjectAbstractNode*>(node.get());
    CSoundLibrary* lib = CSoundLibrary::Get();
    AudioResource parsed;
    // Set before ReadBlock so that a "looping no" in the block still wins.
    parsed.looping = true;
    bool keep = ReadBlock(compiler, obj, parsed);
    if (!lib)
        return;
    if (!keep)
    {
        lib->RemoveGaplessAudioResource(obj->name);
        return;
    }
    if (AudioResource* res = lib->AddGaplessAudioResource(obj->name))
    {
        parsed.name = obj->name;
        *res = parsed;
    }
}

ScriptTranslator* CAudioScriptTranslatorManager::getTranslator(const AbstractNodePtr& node)
{
    if (node->type != ANT_OBJECT)
        return nullptr;
    const String& cls = static_cast<ObjectAbstractNode*>(node.get())->cls;
    if (cls == "audio")
        return &mAudio;
    if (cls == "gapless_audio")
        return &mGapless;
    // Leaves the node to the other translator managers registered with Ogre.
    return nullptr;
}
