// Settings text as defaults and as an overlay on the real defaults: a SettingsError is the only
// way to refuse it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Settings.hpp"

using namespace laneshift;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Settings defaults = Settings::read(LANESHIFT_SOURCE_DIR "/settings.json");
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Settings::parse(text, "fuzz.json");
    } catch (const SettingsError&) {
    }
    try {
        Settings settings = defaults;
        settings.overlayText(text, "fuzz.json");
        settings.number("windowWidth");
    } catch (const SettingsError&) {
    }
    return 0;
}
