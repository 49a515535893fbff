/*
 * Gives each test its own environment. SetUp remembers three variables, clears DISPLAY and points
 * XDG_DATA_HOME at a new temporary folder; TearDown puts the variables back and deletes the
 * folder. Tests may therefore change HOME and XDG_DATA_HOME freely.
 */
#pragma once
// A fresh per-user folder for each test, and no display: a warning box
// must never wait for a click in a headless run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class UserFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Save("XDG_DATA_HOME", m_xdg);
        Save("HOME", m_home);
        Save("DISPLAY", m_display);
        ::unsetenv("DISPLAY");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite name, test name and process id together keep tests running in parallel out of each
        // other's folders.
        m_root = std::filesystem::temp_directory_path() /
                 ("vx-app-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        ::setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    }
    void TearDown() override
    {
        Restore("XDG_DATA_HOME", m_xdg);
        Restore("HOME", m_home);
        Restore("DISPLAY", m_display);
        std::error_code ec;
        // The error_code form does not throw on a file system error, so a failed clean-up does not
        // fail the test.
        std::filesystem::remove_all(m_root, ec);
    }

    // Only builds the path; a test that needs the folder beforehand has to create it.
    std::filesystem::path UserFolder() const { return m_root / "Vorlanx"; }

    static void Save(const char* name, std::pair<bool, std::string>& slot)
    {
        const char* v = std::getenv(name);
        // The flag tells an unset variable from one set to empty text, so Restore can unset it
        // again.
        slot = {v != nullptr, v ? v : ""};
    }
    static void Restore(const char* name, const std::pair<bool, std::string>& slot)
    {
        if (slot.first)
            ::setenv(name, slot.second.c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::filesystem::path m_root;
    std::pair<bool, std::string> m_xdg, m_home, m_display;
};
