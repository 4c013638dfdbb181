/*
 * Turns JSON Lines into checked events sorted by frame, then hands them out one frame at a time.
 * Each line goes through `parseLine`: the JSON is parsed, the frame read, the kind found by the
 * key that names it, and that kind's reader builds the action. Readers report a mistake by
 * throwing a LineError without a position, which `parseLine` turns into an AppError with file and
 * line. The whole text is parsed before an event is handed out, and `due` then moves a cursor that
 * does not go back.
 */
#include "app/InputScript.hpp"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

#include "app/AppError.hpp"
#include "platform/JsonReader.hpp"

namespace laneshift {

namespace {

using Event = nlohmann::ordered_json;

// A mistake on one line; `parse` puts the file and line in front.
struct LineError {
    std::string what;
};

// Being [[noreturn]], it can end a function that returns a value, as in `key`, and `field` can
// dereference its iterator right after the check.
[[noreturn]] void fail(std::string what) { throw LineError{std::move(what)}; }

std::string inQuotes(std::string_view key) { return "\"" + std::string(key) + "\""; }

const Event& field(const Event& event, const char* key) {
    const auto found = event.find(key);
    if (found == event.end()) fail("missing " + inQuotes(key));
    return *found;
}

float number(const Event& event, const char* key) {
    const Event& value = field(event, key);
    // The range check comes first, since converting a double beyond float range is undefined.
    if (!fitsFloat(value)) fail(inQuotes(key) + " must be a number within float range");
    return value.get<float>();
}

std::string text(const Event& event, const char* key) {
    const Event& value = field(event, key);
    if (!value.is_string() || value.get<std::string>().empty())
        fail(inQuotes(key) + " must be a non-empty string");
    return value.get<std::string>();
}

Vec3 position(const Event& event) {
    const Event& value = field(event, "position");
    if (!value.is_array() || value.size() != 3 ||
        !std::all_of(value.begin(), value.end(), [](const Event& v) { return fitsFloat(v); }))
        fail("\"position\" must be an array of 3 numbers within float range");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// An absent key gives nullopt, but a key that is there must pass `text`: null or "" is a mistake,
// not a way to leave it out.
std::optional<std::string> optionalText(const Event& event, const char* key) {
    if (!event.contains(key)) return std::nullopt;
    return text(event, key);
}

InputAction pointer(const Event& event) {
    const std::string state = text(event, "pointer");
    if (state != "down" && state != "up") fail("\"pointer\" must be \"down\" or \"up\"");
    // Both coordinates are required for "up" as well as "down".
    return input::Pointer{state == "down", {number(event, "x"), number(event, "y")}};
}

InputAction key(const Event& event) {
    const std::string name = text(event, "key");
    constexpr std::pair<std::string_view, Key> keys[] = {
        {"left", Key::Left}, {"right", Key::Right},   {"up", Key::Up},
        {"down", Key::Down}, {"escape", Key::Escape}, {"p", Key::P}};
    for (const auto& [keyName, value] : keys)
        if (keyName == name) return input::KeyRelease{value};
    fail("\"key\" must be \"left\", \"right\", \"up\", \"down\", \"escape\" or \"p\"");
}

// A method without a parameter refuses the "arg" key itself, even holding null. A boolean becomes
// 0 or 1 to fit the one int of input::Call, and a missing integer ends in the same message as one
// `int32Of` turns down.
int callArgument(const Event& event, const std::string& call, ArgKind kind) {
    const auto given = event.find("arg");
    if (kind == ArgKind::None) {
        if (given != event.end()) fail(call + " takes no argument");
        return 0;
    }
    if (kind == ArgKind::Bool) {
        if (given == event.end() || !given->is_boolean()) fail(call + " takes a boolean \"arg\"");
        return given->get<bool>() ? 1 : 0;
    }
    const auto whole = given == event.end() ? std::nullopt : int32Of(*given);
    if (!whole) fail(call + " takes a 32-bit integer \"arg\"");
    return *whole;
}

InputAction call(const Event& event) {
    const std::string name = text(event, "call");
    const auto dot = name.find('.');
    // Both sides of the first dot must hold something: ".run" has its dot at 0, and in "Game." the
    // dot is at 4 with a size of 5. Later dots stay in the method name.
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        fail("\"call\" must be \"Class.method\"");
    const std::string className = name.substr(0, dot);
    // Looking up class and method here makes a misspelt name fail on reading, not in the middle of
    // a run. The event keeps both registry pointers, so those entries must outlive the script.
    const ClassInfo* type = ClassRegistry::instance().find(className);
    if (!type) fail("no class " + inQuotes(className));
    const MethodInfo* method = type->method(name.substr(dot + 1));
    if (!method) fail(className + " has no bound method " + inQuotes(name.substr(dot + 1)));
    return input::Call{type, method, callArgument(event, name, method->arg)};
}

InputAction axis(const Event& event) {
    const float value = number(event, "value");
    if (value < -1 || value > 1) fail("\"value\" must be from -1 to 1");
    return input::Axis{text(event, "axis"), value};
}

InputAction move(const Event& event) { return input::Move{text(event, "move"), position(event)}; }

InputAction copy(const Event& event) { return input::Copy{text(event, "copy"), position(event)}; }

InputAction set(const Event& event) {
    input::Set change{text(event, "set"), optionalText(event, "name"), optionalText(event, "tag"),
                      optionalText(event, "layer"), std::nullopt};
    if (change.name && change.name->find('/') != std::string::npos)
        fail("\"name\" must not hold '/'");
    // Three cases: no key leaves the parent alone, null gives "" for the scene root, and a string
    // names the new parent. As `text` refuses "", the root can be written only as null.
    if (event.contains("parent"))
        change.parent = event["parent"].is_null() ? std::string{} : text(event, "parent");
    if (!change.name && !change.tag && !change.layer && !change.parent)
        fail("a set event needs \"name\", \"tag\", \"layer\" or \"parent\"");
    return change;
}

InputAction quit(const Event& event) {
    // `kindOf` has already matched the key, which operator[] on a const object needs. The number 1
    // is refused, since a JSON number does not equal a boolean.
    if (event["quit"] != true) fail("\"quit\" must be true");
    return input::Quit{};
}

// The kinds of event: the key that names each, the other keys it may hold, and its reader.
struct Kind {
    std::string_view key;
    std::vector<std::string_view> keys;
    InputAction (*read)(const Event&);
};

// Built on first use and kept until the program ends, so the reference `kindOf` returns stays
// valid. A kind added here also belongs in the "no event" message there.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        {"pointer", {"x", "y"}, pointer},
        {"key", {}, key},
        {"press", {}, [](const Event& e) -> InputAction { return input::Press{text(e, "press")}; }},
        {"call", {"arg"}, call},
        {"axis", {"value"}, axis},
        {"move", {"position"}, move},
        {"copy", {"position"}, copy},
        {"set", {"name", "tag", "layer", "parent"}, set},
        {"quit", {}, quit},
    };
    return table;
}

const Kind& kindOf(const Event& event) {
    const Kind* found = nullptr;
    // The search goes on after a match to catch a second kind: a line with both "press" and "quit"
    // is refused instead of losing one of them.
    for (const Kind& kind : kinds()) {
        if (!event.contains(kind.key)) continue;
        if (found)
            fail("one event per line, but it has both " + inQuotes(found->key) + " and " +
                 inQuotes(kind.key));
        found = &kind;
    }
    if (!found) fail("no event: expected pointer, key, press, call, axis, move, copy, set or quit");
    // Catches misspelt and misplaced keys: "x" may stand beside "pointer" but fails beside "move".
    for (const auto& [key, value] : event.items())
        if (key != "frame" && key != found->key &&
            std::find(found->keys.begin(), found->keys.end(), key) == found->keys.end())
            fail("unknown key " + inQuotes(key) + " in a " + std::string(found->key) + " event");
    return *found;
}

std::int64_t frameOf(const Event& event) {
    const Event& frame = field(event, "frame");
    // A number written 3.0 is floating point to the JSON library and fails. One from 2^63 to 2^64
    // - 1 is held unsigned and turns negative in the conversion, so it fails too.
    if (!frame.is_number_integer() || frame.get<std::int64_t>() < 0)
        fail("\"frame\" must be an integer, 0 or more");
    return frame.get<std::int64_t>();
}

Event parseJson(const std::string& text) {
    Event event;
    try {
        event = JsonReader::parse<Event>(text);
    } catch (const JsonReadError& error) {
        // A byte of 0 means the error is located by its JSON path. Otherwise the byte serves as
        // the column, as the text is a single line, and the message is cut to begin at "syntax
        // error" if it holds those words.
        if (!error.byte) fail(error.jsonPath + ": " + error.what);
        const auto detail = error.what.find("syntax error");
        fail("malformed JSON at column " + std::to_string(error.byte) +
             (detail == std::string::npos ? "" : ": " + error.what.substr(detail)));
    }
    if (!event.is_object()) fail("expected a JSON object");
    return event;
}

InputEvent parseLine(const std::string& text, int line, const std::filesystem::path& file) {
    try {
        Event event = parseJson(text);
        const std::int64_t frame = frameOf(event);
        // The action is built before `event` is moved into the result, as the reader needs the
        // object intact.
        InputAction action = kindOf(event).read(event);
        return {frame, std::move(action), std::move(event), line};
    } catch (const LineError& error) {
        throw AppError(file.string() + " line " + std::to_string(line) + ": " + error.what);
    }
}

}  // namespace

InputScript InputScript::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AppError("cannot read the input file " + file.string());
    std::stringstream text;
    // An empty file inserts nothing and sets the fail bit of `text`, yet str() still gives "", so
    // the result is a script without events.
    text << in.rdbuf();
    return parse(text.str(), file);
}

InputScript InputScript::parse(const std::string& text, const std::filesystem::path& file) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    // Blank lines are skipped but counted, so messages give the line's place in the file. A '\r'
    // before the newline stays in `line`; after an object it is plain JSON whitespace.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        script.events_.push_back(parseLine(line, number, file));
    }
    // `due` relies on events of one frame lying side by side; a sort that is not stable could swap
    // them.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

// With events at frames 0, 2, 2 and 5, due(2) passes over the first, returns the next two and
// leaves `next_` at 3; a second due(2) would be empty. The span points into `events_`, so it is
// valid only as long as they are.
std::span<const InputEvent> InputScript::due(std::int64_t frame) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
    const std::size_t first = next_;
    while (next_ < events_.size() && events_[next_].frame == frame) ++next_;
    return {events_.data() + first, next_ - first};
}

}  // namespace laneshift
