#pragma once
// The developer console: an in-game text console over the scene. It shows
// every log message, keeps a scroll-back, edits one command line and runs
// named commands that the subsystems register.
#include <OgreFrameListener.h>
#include <OgreLog.h>

#include <OIS/OISKeyboard.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Ogre
{
class Root;
class SceneManager;
class Overlay;
class OverlayElement;
class OverlayContainer;
} // namespace Ogre

// One console at a time. Not an Ogre::Singleton: that base registers
// itself by casting to the console before the console exists.
class DevConsole : public Ogre::LogListener, public Ogre::FrameListener
{
public:
    static DevConsole* getSingletonPtr() { return sInstance; }
    static DevConsole& getSingleton() { return *sInstance; }

    // Receives the words of the command line, the command name first.
    using Command = std::function<void(const std::vector<std::string>&)>;

    static const size_t kLineWidth = 120;
    static const size_t kVisibleLines = 15;

    DevConsole();
    ~DevConsole() override;

    // Shows the console's overlay over every scene; needs a scene manager
    // (the given one, else the root's first; throws "No scene manager
    // found!" when the root has none).
    void Init(Ogre::Root* root, Ogre::SceneManager* sceneManager = nullptr);

    void Print(const std::string& text);
    void HandleKey(const OIS::KeyEvent& event);
    void HandleKey(OIS::KeyCode key, unsigned int text);

    // Opening and closing run the "open"/"close" behaviour the application
    // registers (input mode follows); without one only the flag changes.
    void Close();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }

    void AddCommand(const std::string& name, Command command);
    bool HasCommand(const std::string& name) const;
    // Runs a command line as if typed and entered.
    void Execute(const std::string& line);

    // Words of a command line: split at spaces, runs of spaces give none.
    static std::vector<std::string> SplitWords(const std::string& line);
    static bool IsAcceptedCharacter(unsigned int c);

    // The text shown: up to 15 lines from the scroll position, then "] " and
    // the command line.
    std::string VisibleText() const;

    const std::vector<std::string>& GetLines() const { return m_lines; }
    size_t GetScrollPosition() const { return m_scroll; }
    const std::string& GetCommandLine() const { return m_commandLine; }
    float GetHeight() const { return m_height; }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel lml, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;
    bool frameStarted(const Ogre::FrameEvent& evt) override;

private:
    static DevConsole* sInstance;
    void Shutdown();

    bool m_visible = false;
    Ogre::Root* m_root = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::OverlayElement* m_text = nullptr;
    Ogre::OverlayContainer* m_panel = nullptr;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::Log* m_log = nullptr;
    float m_height = 0.0f;
    bool m_refresh = false;
    size_t m_scroll = 0;
    std::vector<std::string> m_lines;
    std::string m_commandLine;
    std::map<std::string, Command> m_commands;
};
