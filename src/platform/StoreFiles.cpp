#include "platform/StoreFiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/UtcStamp.hpp"

namespace laneshift {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanions[] = {"", "-wal", "-shm"};

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool nameTaken(const std::string& base) {
    for (const char* suffix : kCompanions) {
        if (exists(base + suffix)) return true;
    }
    return false;
}

std::optional<std::string_view> kindName(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::optional<std::string> StoreFiles::irregular() const {
    for (const char* suffix : kCompanions) {
        const std::string file = path_ + suffix;
        if (const auto kind = kindName(file)) return file + " is " + std::string(*kind);
    }
    return std::nullopt;
}

// SQLite opens a journal lying beside the file, rewriting its index, before it reads the file's
// header; a foreign file is refused first so that it and its companions move aside intact.
bool StoreFiles::foreign() const {
    constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    // Non-blocking and checked again once open: a FIFO put there since must not hang the start.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    char header[kMagic.size()];
    ssize_t got = 0;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::read(fd, header, sizeof header);
    ::close(fd);
    return got > 0 && std::string_view(header, static_cast<std::size_t>(got)) != kMagic;
}

std::string StoreFiles::asideName(const std::string& label) const {
    const std::string base = path_ + "." + label + "-" + utcStamp();
    std::string name = base;
    for (int n = 1; nameTaken(name); ++n) name = base + "." + std::to_string(n);
    return name;
}

std::optional<std::string> StoreFiles::moveAside(const std::string& label) const {
    const std::string aside = asideName(label);
    for (const char* suffix : kCompanions) {
        if (!exists(path_ + suffix)) continue;
        std::error_code error;
        fs::rename(path_ + suffix, aside + suffix, error);
        // A journal left behind would be replayed into the fresh store.
        if (error) return std::nullopt;
    }
    return aside;
}

std::optional<std::string> StoreFiles::copyAside(const std::string& label) const {
    const std::string aside = asideName(label);
    // The index is rebuilt from the log by whoever opens the copy.
    for (const char* suffix : {"", "-wal"}) {
        if (!exists(path_ + suffix)) continue;
        std::error_code error;
        fs::copy_file(path_ + suffix, aside + suffix, error);
        if (error) return std::nullopt;
    }
    return aside;
}

}  // namespace laneshift
