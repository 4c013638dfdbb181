#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/FieldCodec.hpp"
#include "platform/Macros.hpp"

namespace laneshift {

// One class-wide value that outlives scene loads, with its value at process start.
struct StaticInfo {
    std::string name;  // "Class.field"
    std::function<void()> reset;
    std::function<Json(FieldWriter&)> write;
};

// Every registered class-wide value, in name order.
const std::vector<StaticInfo>& allStatics();
bool registerStatics(std::vector<StaticInfo> statics);
// Puts every class-wide value back to its value at process start.
void resetStatics();

template <class T>
StaticInfo makeStatic(const char* name, T* value) {
    return {name, [value, initial = *value] { *value = initial; },
            [value](FieldWriter& writer) { return FieldCodec<T>::write(*value, writer); }};
}

}  // namespace laneshift

#define LS_STATIC_ENTRY(Class, member) ::laneshift::makeStatic(#Class "." #member, &Class::member),

// Registers class-wide values; write it in the class's .cpp, after the definitions of the values,
// so that what it records is their value at process start.
#define STATICS(Class, ...)                                      \
    static const bool LS_CONCAT(lsStaticsRegistered, __LINE__) = \
        ::laneshift::registerStatics({LS_FOR_EACH(LS_STATIC_ENTRY, Class, __VA_ARGS__)});
