#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace laneshift {

// A fixed prefix and a number as text ("Score: 12"), made again only when the number changes:
// for texts set every frame.
class NumberText {
public:
    explicit NumberText(std::string prefix) : prefix_(std::move(prefix)) {}

    const std::string& of(std::int32_t number) {
        if (number_ != number) make(number);
        return text_;
    }

private:
    std::string prefix_;
    std::optional<std::int32_t> number_;
    std::string text_;

    void make(std::int32_t number);
};

}  // namespace laneshift
