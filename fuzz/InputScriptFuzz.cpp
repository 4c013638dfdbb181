// Input-file text, checked line by line against the real classes: an AppError is the only way to
// refuse it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/AppError.hpp"
#include "app/InputScript.hpp"

using namespace laneshift;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
    } catch (const AppError&) {
    }
    return 0;
}
