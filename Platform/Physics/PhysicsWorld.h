#pragma once
// The whole physics layer in one include.
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Physics/Resource.h"
#include "Platform/Physics/World.h"
