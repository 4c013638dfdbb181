#include "platform/SystemOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace laneshift {

// xdg-open gets the address as its one argument, straight from exec: no shell parses it. It keeps
// only the standard streams: the browser it starts would otherwise hold the game's files open.
std::optional<std::string> openWithSystem(const std::string& address) {
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error == ENOENT)
        return "xdg-open, the system's opener, is not installed (Debian package xdg-utils): the "
               "store page was not opened";
    if (error)
        return "the system's opener xdg-open could not start: " + std::string(std::strerror(error));
    // Reaped aside so the game never waits on the browser and leaves no zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return std::nullopt;
}

}  // namespace laneshift
