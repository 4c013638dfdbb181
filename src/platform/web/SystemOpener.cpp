#include "platform/SystemOpener.hpp"

#include <emscripten.h>

namespace laneshift {

namespace {

// A new tab, cut off from the game's page; false when the browser blocks it.
EM_JS(bool, openTab, (const char* address), {
    const tab = window.open(UTF8ToString(address), "_blank");
    if (tab) tab.opener = null;
    return tab != null;
});

}  // namespace

// The page's browser opens the address in a new tab.
std::optional<std::string> openWithSystem(const std::string& address) {
    if (openTab(address.c_str())) return std::nullopt;
    return "the browser did not open a new tab for the store page";
}

}  // namespace laneshift
