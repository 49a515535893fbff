#include "GameEngine/Scene/ScriptBlockCheck.h"

namespace VX
{
namespace
{
// The parser hangs a block's "}" beside its "{" under the same parent: a
// "{" with no "}" after it was still open when the text ended.
const Ogre::ConcreteNode* FindUnclosed(const Ogre::ConcreteNodeList& nodes)
{
    for (auto it = nodes.begin(); it != nodes.end(); ++it)
    {
        const Ogre::ConcreteNode* node = it->get();
        if (node->type == Ogre::CNT_LBRACE)
        {
            auto next = std::next(it);
            if (next == nodes.end() || (*next)->type != Ogre::CNT_RBRACE)
                return node;
        }
        if (const Ogre::ConcreteNode* inner = FindUnclosed(node->children))
            return inner;
    }
    return nullptr;
}
} // namespace

bool RefuseUnclosedBlocks(Ogre::ScriptCompiler* compiler, const Ogre::ConcreteNodeListPtr& nodes)
{
    if (!nodes)
        return true;
    const Ogre::ConcreteNode* open = FindUnclosed(*nodes);
    if (!open)
        return true;
    const std::string file = open->file;
    const unsigned int line = open->line;
    nodes->clear();
    if (compiler)
        compiler->addError(Ogre::ScriptCompiler::CE_UNEXPECTEDTOKEN, file, int(line),
                           "the block opened here is never closed; the script is not used");
    return false;
}
} // namespace VX
