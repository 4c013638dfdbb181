#include "platform/StorePage.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace laneshift {

namespace {

const std::string kNoOpener =
    "xdg-open, the system's opener, is not installed (Debian package xdg-utils): the store page "
    "was not opened";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool StorePage::openable(std::string_view address) {
    std::size_t rest = 0;
    if (startsWithNoCase(address, "https://"))
        rest = 8;
    else if (startsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    if (rest == address.size() || address[rest] == '/') return false;  // no host
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

void StorePage::open() {
    opened_.push_back(address_);
    if (!openable(address_)) {
        log_->warn("store page", "not an http or https address, not opened: \"" + address_ + "\"");
        return;
    }
    if (system_) launch();
}

// xdg-open gets the address as its one argument, straight from exec: no shell parses it. It keeps
// only the standard streams: the browser it starts would otherwise hold the game's files open.
void StorePage::launch() {
    std::string program = "xdg-open";
    std::string argument = address_;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error) {
        log_->warn("store page", error == ENOENT
                                     ? kNoOpener
                                     : "the system's opener xdg-open could not start: " +
                                           std::string(std::strerror(error)));
        return;
    }
    // Reaped aside so the game never waits on the browser and leaves no zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace laneshift
