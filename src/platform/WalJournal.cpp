#include "platform/WalJournal.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

namespace laneshift {

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kMagic = 0x377f0682;
constexpr std::uint32_t kVersion = 3007000;

std::uint32_t bigEndian(std::span<const unsigned char> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

// The log's running checksum: pairs of 32-bit words, in the byte order the magic number names.
struct Checksum {
    std::uint32_t s0 = 0, s1 = 0;
    bool operator==(const Checksum&) const = default;

    void add(std::span<const unsigned char> bytes, bool bigEndianWords) {
        const auto word = [&](std::size_t at) {
            const std::uint32_t big = bigEndian(bytes, at);
            return bigEndianWords ? big : __builtin_bswap32(big);
        };
        for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
            s0 += word(at) + s1;
            s1 += word(at + 4) + s0;
        }
    }
};

struct Header {
    bool bigEndianWords = false;
    std::uint32_t pageSize = 0, salt1 = 0, salt2 = 0;
    Checksum checksum;
};

std::optional<Header> readHeader(std::span<const unsigned char> log) {
    const std::uint32_t magic = bigEndian(log, 0);
    if ((magic & ~1u) != kMagic || bigEndian(log, 4) != kVersion) return std::nullopt;
    Header header{(magic & 1u) != 0, bigEndian(log, 8), bigEndian(log, 16), bigEndian(log, 20), {}};
    const auto size = header.pageSize;
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0) return std::nullopt;
    header.checksum.add(log.first(24), header.bigEndianWords);
    if (header.checksum != Checksum{bigEndian(log, 24), bigEndian(log, 28)}) return std::nullopt;
    return header;
}

Bytes readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

std::optional<std::string> WalJournal::damage(const std::string& path) {
    const Bytes bytes = readAll(path);
    const std::span<const unsigned char> log(bytes);
    // SQLite writes the header and each frame whole; shorter than a header, nothing was committed.
    if (log.size() <= kHeaderSize) return std::nullopt;
    const auto header = readHeader(log);
    if (!header) return "its header is damaged, so SQLite would ignore every write in it";
    const std::size_t frameSize = kFrameHeaderSize + header->pageSize;
    const auto current = [&](std::size_t at) {
        return bigEndian(log, at + 8) == header->salt1 && bigEndian(log, at + 12) == header->salt2;
    };
    Checksum running = header->checksum;
    std::size_t at = kHeaderSize;
    for (; at + frameSize <= log.size() && current(at); at += frameSize) {
        running.add(log.subspan(at, 8), header->bigEndianWords);
        running.add(log.subspan(at + kFrameHeaderSize, header->pageSize), header->bigEndianWords);
        if (running != Checksum{bigEndian(log, at + 16), bigEndian(log, at + 20)}) break;
    }
    // Frames of earlier rounds of the log, or of a transaction that never finished, are left
    // behind by SQLite itself; a commit of this round past the break is a write that would be lost.
    for (std::size_t later = at + frameSize; later + frameSize <= log.size(); later += frameSize) {
        if (current(later) && bigEndian(log, later + 4) != 0) {
            return "frame " + std::to_string((at - kHeaderSize) / frameSize + 1) +
                   " is damaged, so SQLite would drop the writes committed after it";
        }
    }
    return std::nullopt;
}

}  // namespace laneshift
