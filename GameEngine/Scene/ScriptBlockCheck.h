#pragma once
// Every engine script (materials, particles, overlays, audio) is checked
// here after parsing and before the engine's compiler passes run on it:
// the variable pass dereferences freed scopes when a nested block is never
// closed ("p{a{t $g}"), so such a script is refused whole, with its file
// and the line of the open block.
#include <OgreScriptCompiler.h>

namespace VX
{
// True when every block of the script is closed. Otherwise the nodes are
// emptied and the compiler holds an error naming the file and line.
bool RefuseUnclosedBlocks(Ogre::ScriptCompiler* compiler, const Ogre::ConcreteNodeListPtr& nodes);
} // namespace VX
