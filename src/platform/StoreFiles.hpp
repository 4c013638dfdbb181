#pragma once

#include <optional>
#include <string>

namespace laneshift {

// The store file and the journals SQLite keeps beside it ("-wal", "-shm"), handled as one set:
// SQLite finds a database's journal by appending these to its name.
class StoreFiles {
public:
    explicit StoreFiles(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    std::string wal() const { return path_ + "-wal"; }

    // Why the set cannot be opened as files at all (a folder, a FIFO, a device), if so. Opening a
    // FIFO would wait forever, and moving a device node aside would move the system's.
    std::optional<std::string> irregular() const;
    // Whether the file holds something other than a SQLite database.
    bool foreign() const;
    // Renames the set to `<path>.<label>-<UTC time>`; the new name, or nothing when a rename
    // failed.
    std::optional<std::string> moveAside(const std::string& label) const;
    // Copies the set the same way, leaving it in place.
    std::optional<std::string> copyAside(const std::string& label) const;

private:
    std::string asideName(const std::string& label) const;

    std::string path_;
};

}  // namespace laneshift
