#pragma once
// One engine root per test program, with no render system: enough for the
// resource groups, the archives and a scene manager.
#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <memory>

class HeadlessRoot : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_log.reset(new Ogre::LogManager());
        m_log->createLog("headless.log", true, false, true); // no file, no console
        m_root.reset(new Ogre::Root("", "", ""));
    }
    void TearDown() override
    {
        m_root.reset();
        m_log.reset();
    }

private:
    std::unique_ptr<Ogre::LogManager> m_log;
    std::unique_ptr<Ogre::Root> m_root;
};

// Captures the log lines written while it lives.
class LogCapture : public Ogre::LogListener
{
public:
    LogCapture() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogCapture() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override
    {
        m_text += message + "\n";
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
