/*
 * Collects text in lines, edits a command line and shows both in an overlay that slides in and
 * out. Print, the keys and SetVisible only change stored state and set m_refresh; frameStarted
 * then moves the panel and rewrites the caption. Init creates the overlay and registers the
 * console as log and frame listener, so log messages arrive through messageLogged from then on.
 * Shutdown undoes this, and commands are looked up by the first word of a line.
 */
#include "GameEngine/Frontend/DevConsole.h"

#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>

#include <algorithm>
#include <cassert>
#include <cstring>

DevConsole* DevConsole::sInstance = nullptr;

DevConsole::DevConsole()
{
    assert(!sInstance && "one developer console at a time");
    sInstance = this;
}

DevConsole::~DevConsole()
{
    Shutdown();
    if (sInstance == this)
        sInstance = nullptr;
}

void DevConsole::Shutdown()
{
    // The listeners come off first, as Ogre would otherwise go on calling a destroyed console.
    if (m_log)
        m_log->removeListener(this);
    m_log = nullptr;
    if (m_root)
        m_root->removeFrameListener(this);
    // The overlay manager may already be gone at exit; then the pointers are just dropped.
    if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr())
    {
        if (m_overlay)
            overlays->destroy(m_overlay);
        if (m_text)
            overlays->destroyOverlayElement(m_text);
        if (m_panel)
            overlays->destroyOverlayElement(m_panel);
    }
    // Cleared pointers make a second Shutdown harmless.
    m_overlay = nullptr;
    m_text = nullptr;
    m_panel = nullptr;
    m_root = nullptr;
}

void DevConsole::Init(Ogre::Root* root, Ogre::SceneManager* sceneManager)
{
    m_root = root;
    m_sceneManager = sceneManager;
    if (!m_sceneManager)
    {
        const auto& managers = root->getSceneManagers();
        if (managers.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "No scene manager found!", "init");
        m_sceneManager = managers.begin()->second;
    }
    root->addFrameListener(this);
    // Starts fully open while m_visible is still false, so unless it is made visible the console
    // slides shut during the first half second of frames.
    m_height = 1.0f;

    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // The backdrop is a panel behind the text in the console's own overlay:
    // a scene rectangle in the overlay queue did not render on this engine.
    m_panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "ConsolePanel"));
    m_panel->setMetricsMode(Ogre::GMM_RELATIVE);
    m_panel->setPosition(0.0f, 0.0f);
    m_panel->setDimensions(1.0f, 0.5f);
    m_panel->setMaterialName("console/background");
    m_text = overlays.createOverlayElement("TextArea", "ConsoleText");
    m_text->setCaption("hello");
    m_text->setMetricsMode(Ogre::GMM_RELATIVE);
    m_text->setPosition(0.0f, 0.0f);
    m_text->setDimensions(1.0f, 0.5f);
    m_text->setParameter("font_name", "Console");
    m_text->setParameter("colour_top", "1 1 1");
    m_text->setParameter("colour_bottom", "1 1 1");
    m_text->setParameter("char_height", "0.019");
    m_panel->addChild(m_text);
    m_overlay = overlays.create("Console");
    m_overlay->add2D(m_panel);
    // 650 is the highest z-order Ogre allows, which puts the console above other overlays.
    m_overlay->setZOrder(650);
    m_overlay->show();

    m_log = Ogre::LogManager::getSingleton().getDefaultLog();
    if (m_log)
        m_log->addListener(this);
    m_refresh = true;
}

// A line is cut only when a character arrives that no longer fits: 250 characters give lines of
// 120, 120 and 10, while exactly 120 stay one line. A newline ends even an empty line, but one at
// the very end adds no blank line after it.
void DevConsole::Print(const std::string& text)
{
    std::string line;
    for (char c : text)
    {
        if (c == '\n')
        {
            m_lines.push_back(line);
            line.clear();
            continue;
        }
        if (line.size() == kLineWidth)
        {
            m_lines.push_back(line);
            line.clear();
        }
        line += c;
    }
    if (!line.empty())
        m_lines.push_back(line);
    m_scroll = m_lines.size() <= kVisibleLines ? 0 : m_lines.size() - kVisibleLines;
    m_refresh = true;
}

void DevConsole::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String& logName,
                               bool&)
{
    // Runs inside Ogre's logging call, so nothing reached from here may log to the same log, or it
    // would come straight back.
    Print(logName + ": " + message);
}

bool DevConsole::IsAcceptedCharacter(unsigned int c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    static const char kOthers[] = " \"+!#%&/()=?[]\\*-_.:,;";
    // The zero test is needed because strchr also finds the terminating zero and would accept keys
    // that carry no text.
    return c != 0 && c < 128 && std::strchr(kOthers, static_cast<int>(c)) != nullptr;
}

std::vector<std::string> DevConsole::SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : line)
    {
        if (c == ' ')
        {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
        else
            word += c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

void DevConsole::AddCommand(const std::string& name, Command command)
{
    // Registering a name again replaces the earlier command.
    m_commands[name] = std::move(command);
}

bool DevConsole::HasCommand(const std::string& name) const
{
    return m_commands.count(name) != 0;
}

void DevConsole::Execute(const std::string& line)
{
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty())
        return;
    // Echoed before the command runs, so that its output appears below it.
    Print(line);
    auto it = m_commands.find(words[0]);
    if (it == m_commands.end())
        Print("Undefined command!");
    else
        it->second(words);
}

void DevConsole::HandleKey(const OIS::KeyEvent& event)
{
    HandleKey(event.key, event.text);
}

void DevConsole::HandleKey(OIS::KeyCode key, unsigned int text)
{
    if (!m_visible)
        return;
    if (key == OIS::KC_RETURN || key == OIS::KC_NUMPADENTER)
    {
        // Copied and cleared first, so a running command finds the command line empty and its own
        // text unchanged.
        const std::string line = m_commandLine;
        m_commandLine.clear();
        Execute(line);
    }
    else if (key == OIS::KC_BACK)
    {
        if (!m_commandLine.empty())
            m_commandLine.pop_back();
    }
    else if (key == OIS::KC_PGUP)
    {
        if (m_scroll > 0)
            --m_scroll;
    }
    else if (key == OIS::KC_PGDOWN)
    {
        // Scrolling may pass the last full page, up to the point where only the prompt is left.
        if (m_scroll < m_lines.size())
            ++m_scroll;
    }
    else if (IsAcceptedCharacter(text))
        m_commandLine += static_cast<char>(text);
    m_refresh = true;
}

void DevConsole::Close()
{
    auto it = m_commands.find("close");
    // Called directly, without the echo that Execute gives. A registered command has to hide the
    // console itself, since SetVisible is then not called here.
    if (it != m_commands.end())
        it->second({"close"});
    else
        SetVisible(false);
}

void DevConsole::SetVisible(bool visible)
{
    m_visible = visible;
    m_refresh = true;
}

std::string DevConsole::VisibleText() const
{
    std::string text;
    const size_t first = std::min(m_scroll, m_lines.size());
    for (size_t i = first; i < m_lines.size() && i < first + kVisibleLines; ++i)
        text += m_lines[i] + "\n";
    return text + "] " + m_commandLine;
}

bool DevConsole::frameStarted(const Ogre::FrameEvent& evt)
{
    // The height changes by 2 a second, so a full slide takes half a second; a reversal carries on
    // from the current height.
    if (m_visible && m_height < 1.0f)
    {
        m_height = std::min(1.0f, m_height + evt.timeSinceLastFrame * 2.0f);
        if (m_panel)
            m_panel->show();
    }
    else if (!m_visible && m_height > 0.0f)
    {
        m_height -= evt.timeSinceLastFrame * 2.0f;
        if (m_height <= 0.0f)
        {
            m_height = 0.0f;
            if (m_panel)
                m_panel->hide();
        }
    }
    // The console slides in from above: the backdrop covers the top half of
    // the screen when fully open.
    if (m_panel)
        m_panel->setPosition(0.0f, (m_height - 1.0f) * 0.5f);
    // However many lines were printed since the last frame, the caption is built once.
    if (m_refresh)
    {
        m_scroll = std::min(m_scroll, m_lines.size());
        if (m_text)
            m_text->setCaption(VisibleText());
        m_refresh = false;
    }
    // Returning false would end Ogre's rendering loop.
    return true;
}
