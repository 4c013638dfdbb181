/*
 * Checks an address and passes it to the system's opener. Each request is recorded first, then
 * checked, and launched only when the opener is switched on.
 */
#include "platform/StorePage.hpp"

#include <cctype>

#include "platform/SystemOpener.hpp"

namespace laneshift {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Only the text is lowercased, so the prefix must be given in lower case.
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

void StorePage::launch() {
    if (auto problem = openWithSystem(address_)) log_->warn("store page", *problem);
}

}  // namespace laneshift
