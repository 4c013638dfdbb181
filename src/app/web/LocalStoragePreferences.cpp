/*
 * Keeps integer preferences in the browser's local storage. Opening tries the storage first, then
 * returns either a memory-only store or one whose cache is filled from the kept entries. Later
 * writes go through small JavaScript functions that turn an exception into false, and the first
 * false gives one log warning and one page notice.
 */
#include "app/web/LocalStoragePreferences.hpp"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/Log.hpp"

namespace laneshift {

namespace {

constexpr const char* kNotice =
    "This browser does not let the game keep its progress (private browsing, storage turned off "
    "or full): what you win lasts until the page closes.";

// Every access can throw: a browser that refuses storage throws on reading the property itself.
EM_JS(bool, storageWorks, (), {
    try {
        // A real write is tried, because a full quota can refuse writes while reading still works.
        const probe = "laneshift/.probe";
        localStorage.setItem(probe, "1");
        localStorage.removeItem(probe);
        return true;
    } catch (e) {
        return false;
    }
});

EM_JS(bool, storageSet, (const char* key, int value), {
    try {
        localStorage.setItem("laneshift/" + UTF8ToString(key), String(value));
        return true;
    } catch (e) {
        return false;
    }
});

EM_JS(bool, storageClear, (), {
    try {
        // Object.keys returns a finished list, so removing entries inside the loop skips none.
        // Entries without the prefix stay.
        for (const key of Object.keys(localStorage))
            if (key.startsWith("laneshift/")) localStorage.removeItem(key);
        return true;
    } catch (e) {
        return false;
    }
});

// Every kept entry as "key=value" lines, in one allocation the caller frees.
EM_JS(char*, storageEntries, (), {
    let text = "";
    try {
        // The prefix is ten characters long, so "laneshift/coins" holding 5 becomes the line
        // "coins=5". A throw part way keeps the lines gathered so far.
        for (const key of Object.keys(localStorage))
            if (key.startsWith("laneshift/") && key != "laneshift/.probe")
                text += key.substring(10) + "=" + localStorage.getItem(key) + "\n";
    } catch (e) {
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, showNotice, (const char* text), {
    const notice = document.getElementById("notice");
    if (!notice) return;
    notice.textContent = UTF8ToString(text);
    notice.hidden = false;
});

}  // namespace

void showPageNotice(const char* text) { showNotice(text); }

std::unique_ptr<Preferences> LocalStoragePreferences::open(Log& log) {
    if (!storageWorks()) {
        log.warn("store", "the browser refuses local storage: progress is not saved this visit");
        showNotice(kNotice);
        return std::make_unique<MemoryPreferences>();
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<LocalStoragePreferences> store(new LocalStoragePreferences(log));
    store->load();
    return store;
}

// An entry that is not a 32-bit integer (edited by hand) is left out with a warning, and kept.
void LocalStoragePreferences::load() {
    char* entries = storageEntries();
    const std::string text = entries;
    std::free(entries);
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        // Every entry was written with a closing newline, so a search that starts inside the text
        // finds one.
        end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // Splitting at the last '=' lets a key contain that sign: "a=b=7" gives the key "a=b" and
        // the value 7.
        const auto equals = line.rfind('=');
        std::int32_t value = 0;
        const char* last = line.data() + line.size();
        const char* first = equals == std::string::npos ? last : line.data() + equals + 1;
        const auto [stop, error] = std::from_chars(first, last, value);
        // The number must fill the whole rest of the line: "12x" stops early and 3000000000 is out
        // of range. A line without '=' has an empty range and is rejected here too.
        if (first == last || error != std::errc() || stop != last) {
            log_->warn("store", "a kept entry is not a 32-bit integer and is left out: " + line);
            continue;
        }
        cache_[line.substr(0, equals)] = value;
    }
}

void LocalStoragePreferences::persist(std::string_view key, std::int32_t value) {
    if (!storageSet(std::string(key).c_str(), value)) refused("a write");
}

void LocalStoragePreferences::persistDeleteAll() {
    if (!storageClear()) refused("erasing");
}

// The cache keeps the value, so this visit goes on as if it were kept.
void LocalStoragePreferences::refused(const char* what) {
    if (refusedOnce_) return;
    refusedOnce_ = true;
    log_->warn("store", std::string("the browser refused ") + what +
                            " to local storage (its quota is full?): progress is not saved");
    showNotice(kNotice);
}

}  // namespace laneshift
