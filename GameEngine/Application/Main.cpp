// The program's entry point.
#include "GameEngine/Application/Version.h"
#include "GameEngine/Application/Vorlanx.h"
#include "Platform/System/CrashReport.h"
#include "Platform/System/MessageBoxes.h"
#include "Platform/System/UserDataFolder.h"

#include <OgreException.h>
#include <OgreLogManager.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

namespace
{
// The game reads "plugins.cfg", "resources.cfg" and its media relative to
// its own folder, wherever it is started from.
void EnterProgramFolder()
{
    // The link leads to the running program itself, so the result does not depend on the current
    // folder.
    char path[4096];
    // readlink writes no terminator, so one byte is kept free for the one added below.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return;
    path[n] = '\0';
    std::string folder(path);
    // Cuts the program name and the slash before it: "/games/bin/app" becomes "/games/bin". With
    // nothing left, the current folder stays as it is.
    folder.erase(folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/'));
    if (!folder.empty() && ::chdir(folder.c_str()) != 0)
        std::perror("chdir");
}

void LogFailure(const std::string& text)
{
    VX::System::ShowErrorBox("Vorlanx", text);
}
} // namespace

int main()
{
    EnterProgramFolder();
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    int status = 0;
    {
        // The inner scope destroys the application before main returns. The handlers below run
        // inside it, so an error box appears while the application still exists.
        Vorlanx application;
        VX::System::InstallCrashReport(GetUserDataFolder(), makeVersionString("_"),
                                       "Vorlanx v" + makeVersionString("."));
        try
        {
            application.run();
        }
        catch (const Ogre::Exception& e)
        {
            // Ogre::Exception derives from std::exception, so its handler must come first to give
            // the fuller description.
            VX::System::ShowErrorBox("An exception has occured!", e.getFullDescription());
            status = 1;
        }
        catch (const std::exception& e)
        {
            LogFailure(std::string("Unexpected error: ") + e.what());
            status = 1;
        }
        catch (...)
        {
            LogFailure("Unexpected error of an unknown kind.");
            status = 1;
        }
    }
    return status;
}
