#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.hpp"

namespace laneshift {

// The app's page in the system's store or browser. The address is a setting; only http and https
// addresses are opened, through the system's opener with no shell between, so a setting can never
// run a command. Headless runs and tests open nothing and only record what was asked.
class StorePage {
public:
    explicit StorePage(Log& log) : log_(&log) {}

    // The address `open()` opens (the setting storePageUrl).
    void setAddress(std::string address) { address_ = std::move(address); }
    const std::string& address() const { return address_; }
    // Hands addresses to the system's opener from now on (the window); off by default.
    void useSystemOpener() { system_ = true; }

    // Opens the address; an address that is not http or https, or that the system cannot take,
    // is a [store page] warning and nothing more.
    void open();
    // Every address asked for, in order, opened or not.
    const std::vector<std::string>& opened() const { return opened_; }

    // Whether `address` is one the opener takes: http:// or https://, a host, no spaces or
    // control characters.
    static bool openable(std::string_view address);

private:
    void launch();

    Log* log_;
    std::string address_;
    bool system_ = false;
    std::vector<std::string> opened_;
};

}  // namespace laneshift
