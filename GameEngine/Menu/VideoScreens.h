/*
 * CVideoScreen handles the playing of a clip, and the intro and outro derive from it to add their
 * overlay, sound and next screen, while the splash stands apart and times its own fades in
 * Execute.
 */
#pragma once
// Screens without a menu: the maker's splash at start-up and the intro and
// outro videos.
#include "GameEngine/Menu/MenuScreen.h"

class CMenuScreen_SplashTalvor : public CMenuScreen, public CFittedAspect<CMenuScreen_SplashTalvor>
{
public:
    explicit CMenuScreen_SplashTalvor(CMenuStateMachine* machine);
    void Enter(Vorlanx* owner) override;
    void Execute(Vorlanx* owner, float dt) override;
    void Exit(Vorlanx* owner) override;
    bool KeyPressed(const OIS::KeyEvent& e) override;
    void OnAccept() override { m_skip = true; }
    void OnBack() override { m_skip = true; }

    int GetPhase() const { return m_phase; }
    float GetAlpha() const { return m_alpha; }

private:
    bool m_skip = false;
    // Opacity of the black overlay, not of the logo: 1 hides the picture, 0 shows it fully.
    float m_alpha = 1.0f;
    // 0 black, 1 fade-in, 2 logo held, 3 fade-out, 4 black again before the main menu.
    int m_phase = 0;
    // Counts only in phases 0, 2 and 4. Phases 1 and 3 end by alpha and set it to 0 for the phase
    // after them.
    float m_phaseTime = 0.0f;
};

class CVideoScreen : public CMenuScreen
{
public:
    CVideoScreen(CMenuStateMachine* machine, int id, const std::string& clip);
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;

    // Starting and stopping must name the same material, so both videos share this one.
    static const char* const kMaterial;

protected:
    // Fits the video band of a container to the window (16:9 picture).
    static void Letterbox(const std::string& container);
    bool ClipFinished() const;

    std::string m_clip;
};

class CMenuScreen_Intro : public CVideoScreen
{
public:
    explicit CMenuScreen_Intro(CMenuStateMachine* machine);
    void Enter(Vorlanx* owner) override;
    void Execute(Vorlanx* owner, float dt) override;
    void Exit(Vorlanx* owner) override;
    bool KeyPressed(const OIS::KeyEvent& e) override;
};

class CMenuScreen_Outro : public CVideoScreen
{
public:
    explicit CMenuScreen_Outro(CMenuStateMachine* machine);
    void Enter(Vorlanx* owner) override;
    void Execute(Vorlanx* owner, float dt) override;
    void Exit(Vorlanx* owner) override;
    bool KeyPressed(const OIS::KeyEvent& e) override;
};
