/*
 * Feeds one text with the awkward cases of a settings file to the reader and records both
 * callbacks in a single list, so their relative order is checked too.
 */
#include "GameEngine/Application/ConfigText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ConfigText, ReportsSectionsAndSettingsInFileOrder)
{
    std::vector<std::string> seen;
    VX::ReadConfigText(
        "Render System=OpenGL Rendering Subsystem\r\n"
        "# comment=no\n"
        "@plug-in=no\n"
        "\n"
        "[OpenGL Rendering Subsystem]\r\n"
        "Full Screen:=\tNo\n"
        "Video Mode=800 x  600\n"
        "no separator here\n"
        "FSAA=\n"
        "[]\n"
        " Key \t Value \n",
        [&](const std::string& section) { seen.push_back("[" + section + "]"); },
        [&](const std::string& key, const std::string& value) { seen.push_back(key + "|" + value); });
    // Comments, blank lines and lines without a separator vanish; a run such as ":=" and a tab
    // counts as one separator, carriage returns go, and spaces stay.
    EXPECT_EQ(seen, (std::vector<std::string>{"Render System|OpenGL Rendering Subsystem",
                                              "[OpenGL Rendering Subsystem]", "Full Screen|No",
                                              "Video Mode|800 x  600", "FSAA|", "[]", " Key | Value "}));
}
