#pragma once
#include "GameEngine/Application/CVorlanxSubsystem.h"

// The menu mode: a generic scene manager behind the menu screens.
class CVorlanxMenu final : public CVorlanxSubsystem
{
public:
    CVorlanxMenu();
    ~CVorlanxMenu();

    void init(Ogre::Root* root, Ogre::RenderWindow* window) override;
    void createCamera() override;
    void shutdown() override;
    bool load() override;
};
