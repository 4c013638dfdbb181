/*
 * Keeps the registry of component classes and finds classes, fields and methods by linear scans
 * that give null on a miss. The registry holds functions rather than tables, so registering a
 * class does not build its table; a lookup does when it first calls the function.
 */
#include "platform/ClassInfo.hpp"

#include <algorithm>
#include <cctype>

#include "platform/Check.hpp"

namespace laneshift {

const FieldInfo* ClassInfo::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::method(std::string_view methodName) const {
    for (const MethodInfo& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

ClassRegistry& ClassRegistry::instance() {
    // Built on first use, since registration runs in static initialisers whose order across source
    // files is not fixed.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(const ClassInfo& (*info)()) { infos_.push_back(info); }

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    for (auto info : infos_)
        if (info().name == name) return &info();
    return nullptr;
}

std::vector<const ClassInfo*> ClassRegistry::all() const {
    std::vector<const ClassInfo*> out;
    for (auto info : infos_) out.push_back(&info());
    // Registration order varies with static initialisation; sorting by name makes the result
    // repeatable.
    std::sort(out.begin(), out.end(), [](auto a, auto b) { return a->name < b->name; });
    return out;
}

std::vector<std::string> splitNames(std::string_view list) {
    std::vector<std::string> names;
    std::string current;
    for (char c : list) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            current += c;
        } else if (!current.empty()) {
            names.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied before the next name.
            current.clear();
        }
    }
    if (!current.empty()) names.push_back(std::move(current));
    return names;
}

void markFields(ClassInfo& info, std::string_view names, bool FieldInfo::*flag) {
    for (const std::string& name : splitNames(names)) {
        auto it = std::find_if(info.fields.begin(), info.fields.end(),
                               [&](const FieldInfo& f) { return f.name == name; });
        LS_CHECK(it != info.fields.end(), "flagged field is not in FIELDS");
        // Still tested when checks are compiled out: an unknown name is then skipped instead of
        // dereferencing end().
        if (it != info.fields.end()) (*it).*flag = true;
    }
}

}  // namespace laneshift
