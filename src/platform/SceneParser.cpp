/*
 * Turns scene JSON into a SceneDesc, throwing a SceneError at the first mistake. parseText handles
 * the root, then parseObjects, parseObject and parseComponent work down through lists, nodes and
 * components, with children going back to parseObjects. An include is parsed as a list of its own,
 * changed by its "set" and then its "add", and moved into the place where the include stood. One
 * Context per parseText call goes along to stop include cycles and to gather the pieces' sections
 * and bindings. Component field names are checked against the class registry, but their values are
 * kept as raw JSON.
 */
#include "platform/SceneParser.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/ClassInfo.hpp"
#include "platform/JsonReader.hpp"

namespace laneshift {

namespace {

SourcePlace at(const SourcePlace& place, const std::string& key) {
    return {place.file, place.jsonPath + "/" + key};
}
SourcePlace at(const SourcePlace& place, std::size_t index) {
    return at(place, std::to_string(index));
}

std::string lineAndColumn(const std::string& text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

Vec3 readVec3(const Json& node, const SourcePlace& place) {
    // The size and every element are checked first, so the conversions below only meet numbers in
    // range.
    if (!node.is_array() || node.size() != 3 ||
        !std::all_of(node.begin(), node.end(), [](const Json& v) { return fitsFloat(v); }))
        throw SceneError(place, "expected an array of 3 numbers within float range");
    return {node[0].get<float>(), node[1].get<float>(), node[2].get<float>()};
}

std::string readString(const Json& node, const SourcePlace& place) {
    if (!node.is_string()) throw SceneError(place, "expected a string");
    return node.get<std::string>();
}

std::string readText(const std::filesystem::path& path, const SourcePlace& place) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(place, "a readable file at " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A misspelt root key would drop what it holds unseen.
void checkRootKeys(const Json& root, const SourcePlace& place) {
    for (const auto& [key, value] : root.items())
        if (key != "name" && key != "objects" && key != "materials" && key != "render" &&
            key != "assets" && key != "pointerRelease" && key != "keyBindings")
            throw SceneError(at(place, key),
                             "a known scene key (name, objects, materials, render, assets, "
                             "pointerRelease, keyBindings), not \"" +
                                 key + "\"");
}

// Takes the sections a file's root declares for the scene as a whole; the render settings
// belong to the scene file alone.
void takeSections(const Json& root, const SourcePlace& place, bool piece, SceneDesc& scene) {
    // Refusing it in pieces leaves at most one render section in the scene.
    if (piece && root.contains("render"))
        throw SceneError(at(place, "render"),
                         "the render settings in the scene file, not in a piece");
    // The order is fixed whatever the order in the file. The scene file's sections come before
    // those of pieces, since parseText takes them before it reads the objects.
    for (const char* key : {"materials", "render", "assets"})
        if (root.contains(key)) scene.sections.push_back({key, root[key], at(place, key)});
}

// Takes a binding the scene file or one piece it includes declares; two are a mistake.
void takeBinding(const Json& root, const SourcePlace& place, const char* key, const char* what,
                 Json& binding, SourcePlace& bindingPlace) {
    if (!root.contains(key)) return;
    const SourcePlace here = at(place, key);
    // A null binding counts as not yet declared. The message names both places, this one and the
    // earlier one.
    if (!binding.is_null())
        throw SceneError(
            here, std::string("one ") + what + ", but there is one in " + bindingPlace.describe());
    binding = root[key];
    bindingPlace = here;
}

// Takes the pointer-release binding and the key bindings.
void takeBindings(const Json& root, const SourcePlace& place, SceneDesc& scene) {
    // The shape is checked before the binding is taken. For keyBindings only the count is checked
    // here, not the content.
    if (root.contains("pointerRelease")) {
        const Json& value = root["pointerRelease"];
        if (!value.is_object() || !value.contains("object") || !value.contains("method"))
            throw SceneError(at(place, "pointerRelease"), "{\"object\": path, \"method\": name}");
    }
    takeBinding(root, place, "pointerRelease", "pointer release binding", scene.pointerRelease,
                scene.pointerReleasePlace);
    takeBinding(root, place, "keyBindings", "set of key bindings", scene.keyBindings,
                scene.keyBindingsPlace);
}

// A JSON path segment for a key that may hold '/' or '~'.
std::string escapeKey(const std::string& key) {
    // Works character by character, so a '~' it writes is not escaped again: "Room/Door" becomes
    // "Room~1Door", one segment instead of two.
    std::string out;
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

// Searches depth first, and the first object with the path wins. The added "/" keeps a search for
// "Hallway/Door" out of an object "Hall". The pointer leads into the vectors and holds only until
// they grow or are moved.
ObjectDesc* findObject(std::vector<ObjectDesc>& objects, const std::string& path) {
    for (ObjectDesc& object : objects) {
        if (object.path == path) return &object;
        if (path.starts_with(object.path + "/"))
            if (ObjectDesc* inner = findObject(object.children, path)) return inner;
    }
    return nullptr;
}

// Overrides one field of the included objects: "Object/Path/Component.field": value, the
// path a scene path like every other.
void applySet(std::vector<ObjectDesc>& objects, const std::string& key, const Json& value,
              const SourcePlace& here) {
    // "Room/Door/Mover.speed" has its last slash at 9 and the dot at 15, giving the object
    // "Room/Door", the type "Mover" (5 characters from 10) and the field "speed". Looking for the
    // dot only after the slash lets object names hold dots, as in "Room.2/Mover.speed".
    const auto slash = key.rfind('/');
    const auto dot = key.find('.', slash == std::string::npos ? 0 : slash);
    if (slash == std::string::npos || dot == std::string::npos)
        throw SceneError(here, "a key \"Object/Path/Component.field\", not \"" + key + "\"");
    const std::string objectPath = key.substr(0, slash);
    const std::string type = key.substr(slash + 1, dot - slash - 1);
    const std::string fieldName = key.substr(dot + 1);
    ObjectDesc* object = findObject(objects, objectPath);
    if (!object)
        throw SceneError(
            here, "an object of the included file, but there is none at \"" + objectPath + "\"");
    auto match = [&](const ComponentDesc& c) { return c.type == type; };
    const auto found = std::find_if(object->components.begin(), object->components.end(), match);
    // The key names a component by type alone, so with two of that type it could not say which is
    // meant; none and several are refused alike.
    if (found == object->components.end() ||
        std::find_if(found + 1, object->components.end(), match) != object->components.end())
        throw SceneError(here, "one " + type + " on " + objectPath);
    const FieldInfo* field = found->info->field(fieldName);
    if (!field || field->runtime)
        throw SceneError(here, "a field of " + type + ", not \"" + fieldName + "\"");
    // Replaces the value the included file gave or adds one it left out. Inner includes are
    // finished before outer ones, so the outermost "set" of a field wins.
    found->fields[fieldName] = value;
    // The component's own place lies in the included file, so the place of the override is kept
    // beside it.
    found->setPlaces[fieldName] = here;
}

// Overrides fields of the objects an include brought in, from its "set".
void applySets(const Json& sets, const SourcePlace& place, std::vector<ObjectDesc>& objects) {
    if (!sets.is_object())
        throw SceneError(place, "an object of \"Object/Path/Component.field\": value");
    for (const auto& [key, value] : sets.items())
        applySet(objects, key, value, {place.file, place.jsonPath + "/" + escapeKey(key)});
}

}  // namespace

// Lives for one parseText call. includeStack holds the files being parsed right now, from the
// outermost include inwards, while piecesRead only grows. The scene is borrowed from parseText.
struct SceneParser::Context {
    std::vector<std::filesystem::path> includeStack;
    std::vector<std::filesystem::path> piecesRead;  // their sections are taken once
    SceneDesc* scene;
};

Json parseJsonText(const std::string& text, const SourcePlace& place) {
    try {
        return JsonReader::parse(text);
    } catch (const JsonReadError& error) {
        // A zero byte means the error has no text position, only a JSON path, which is added to
        // the place. Otherwise byte counts from 1, and one is taken off to get the offset
        // lineAndColumn expects.
        if (!error.byte)
            throw SceneError({place.file, place.jsonPath + error.jsonPath}, error.what);
        // Keeps the message from "syntax error" on and drops what stands before it; without that
        // phrase only line and column are given.
        const auto detail = error.what.find("syntax error");
        throw SceneError(place,
                         "malformed JSON at " + lineAndColumn(text, error.byte - 1) +
                             (detail == std::string::npos ? "" : ": " + error.what.substr(detail)));
    }
}

SceneParser::SceneParser(std::vector<std::filesystem::path> folders) {
    // The folders need not exist yet. Having them in normal form lets resolve compare paths by
    // their text.
    for (auto& folder : folders)
        if (!folder.empty()) folders_.push_back(std::filesystem::weakly_canonical(folder));
}

std::filesystem::path SceneParser::resolve(const std::string& name,
                                           const SourcePlace& place) const {
    const std::filesystem::path relative(name);
    // Joining a folder with an absolute path would discard the folder.
    if (relative.is_absolute()) throw SceneError(place, "a file name inside the scene folders");
    for (const auto& folder : folders_) {
        const auto full = (folder / relative).lexically_normal();
        // Seen from the folder "/game/scenes", "../x.json" becomes "/game/x.json" and starts with
        // "..", so it is refused before the disk is asked. "a/../x.json" stays inside and is
        // allowed.
        const auto inside = full.lexically_relative(folder);
        if (inside.empty() || *inside.begin() == "..")
            throw SceneError(
                place, "a file name that stays inside the scene folders, not \"" + name + "\"");
        // With an error code, a file missing from one folder does not throw and the next folder is
        // tried. Any other error, such as denied access, ends the search, so that a file of the
        // same name in a later folder is not taken unnoticed.
        std::error_code error;
        if (std::filesystem::is_regular_file(full, error)) return full;
        if (error && error != std::errc::no_such_file_or_directory &&
            error != std::errc::not_a_directory)
            throw SceneError(place, "a readable file, but \"" + name + "\": " + error.message());
    }
    throw SceneError(place, "an existing file, but \"" + name + "\" was not found");
}

std::string SceneParser::readFile(const std::string& name) const {
    const SourcePlace place{name, ""};
    return readText(resolve(name, place), place);
}

SceneDesc SceneParser::parseFile(const std::string& name) const {
    return parseText(readFile(name), name);
}

SceneDesc SceneParser::parseText(const std::string& text, const std::string& name) const {
    const SourcePlace place{name, ""};
    const Json root = parseJsonText(text, place);
    if (!root.is_object()) throw SceneError(place, "a JSON object with \"objects\"");
    SceneDesc scene;
    scene.file = name;
    scene.name = root.contains("name") ? readString(root["name"], at(place, "name")) : name;
    checkRootKeys(root, place);
    if (!root.contains("objects")) throw SceneError(place, "a list \"objects\"");
    // Taken before the objects, so a binding that clashes with one in a piece is reported at the
    // piece, naming the scene file's as the earlier one.
    takeSections(root, place, false, scene);
    takeBindings(root, place, scene);
    // The include stack starts empty, without the scene file, so a file that includes itself is
    // found on the stack only one level further down.
    Context context{{}, {}, &scene};
    parseObjects(root["objects"], at(place, "objects"), "", scene.objects, context);
    return scene;
}

void SceneParser::parseObjects(const Json& list, const SourcePlace& place,
                               const std::string& parentPath, std::vector<ObjectDesc>& out,
                               Context& context) const {
    if (!list.is_array()) throw SceneError(place, "a list of objects");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& node = list[i];
        const SourcePlace here = at(place, i);
        // A node that is not an object goes to parseObject too, which reports it.
        if (!node.is_object() || !node.contains("include")) {
            out.push_back(parseObject(node, here, parentPath, context));
            continue;
        }
        // An include has no transform or name of its own; such keys are refused rather than
        // ignored.
        for (const auto& [key, value] : node.items())
            if (key != "include" && key != "set" && key != "add")
                throw SceneError(at(here, key),
                                 "a key of an include (include, set, add), not \"" + key + "\"");
        const std::string name = readString(node["include"], at(here, "include"));
        const auto path = resolve(name, here);
        // Resolved paths are compared, so "door.json" and "./door.json" count as one file.
        // Including a file twice side by side is allowed, as it has left the stack by then.
        if (std::find(context.includeStack.begin(), context.includeStack.end(), path) !=
            context.includeStack.end())
            throw SceneError(
                here, "an include that does not include itself: " + path.filename().string());
        std::string text = readText(path, here);
        const Json included = parseJsonText(text, {path.filename().string(), ""});
        // Every include adds an entry, repeated files too. The text is moved away here, so it has
        // to be parsed before this.
        context.scene->pieces.push_back({name, path, std::move(text)});
        const SourcePlace top{path.filename().string(), ""};
        if (!included.is_object() || !included.contains("objects"))
            throw SceneError(top, "a JSON object with \"objects\"");
        checkRootKeys(included, top);
        auto& read = context.piecesRead;
        // A piece included twice would otherwise clash with its own bindings and add its sections
        // again. Its objects are still parsed for each include.
        if (std::find(read.begin(), read.end(), path) == read.end()) {
            read.push_back(path);
            takeSections(included, top, true, *context.scene);
            takeBindings(included, top, *context.scene);
        }
        context.includeStack.push_back(path);
        // A separate list keeps "set" and "add" to the objects of this include. They get the
        // parentPath of the include itself, so a "Door" included under "Room" has the path
        // "Room/Door".
        std::vector<ObjectDesc> objects;
        parseObjects(included["objects"], at(top, "objects"), parentPath, objects, context);
        context.includeStack.pop_back();
        // "set" runs first, so it cannot reach components that "add" brings, and a second
        // component of the same type added below does not make its key ambiguous.
        if (node.contains("set")) applySets(node["set"], at(here, "set"), objects);
        if (node.contains("add")) applyAdds(node["add"], at(here, "add"), objects);
        std::move(objects.begin(), objects.end(), std::back_inserter(out));
    }
}

ObjectDesc SceneParser::parseObject(const Json& node, const SourcePlace& place,
                                    const std::string& parentPath, Context& context) const {
    if (!node.is_object()) throw SceneError(place, "an object node");
    if (!node.contains("name")) throw SceneError(place, "a \"name\"");
    ObjectDesc object;
    object.place = place;
    // Held as degrees until the loop ends; a node without the key gets zero angles.
    Vec3 rotation{0, 0, 0};
    for (const auto& [key, value] : node.items()) {
        const SourcePlace here = at(place, key);
        if (key == "name") {
            object.name = readString(value, here);
        } else if (key == "tag") {
            object.tag = readString(value, here);
        } else if (key == "layer") {
            object.layer = readString(value, here);
        } else if (key == "active") {
            if (!value.is_boolean()) throw SceneError(here, "true or false");
            object.active = value.get<bool>();
        } else if (key == "position") {
            object.position = readVec3(value, here);
        } else if (key == "rotation") {
            rotation = readVec3(value, here);
        } else if (key == "scale") {
            object.scale = readVec3(value, here);
        } else if (key == "components") {
            if (!value.is_array()) throw SceneError(here, "a list of components");
            for (std::size_t i = 0; i < value.size(); ++i)
                object.components.push_back(parseComponent(value[i], at(here, i)));
        } else if (key != "children") {
            // "children" is let through here and read after the loop, once the path is known.
            throw SceneError(here,
                             "a known object key (name, tag, layer, active, position, "
                             "rotation, scale, components, children), not \"" +
                                 key + "\"");
        }
    }
    // Worked out once here: every copy of the node is turned by it.
    object.rotation = eulerDegrees(rotation);
    // Checked once all keys are read. A '/' in a name would look like another level in the paths
    // that findObject and "set" keys use.
    if (object.name.empty() || object.name.find('/') != std::string::npos)
        throw SceneError(at(place, "name"), "a non-empty name without '/'");
    object.path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
    // Each child's path starts with this object's, so the path must be complete first.
    if (node.contains("children"))
        parseObjects(node["children"], at(place, "children"), object.path, object.children,
                     context);
    return object;
}

// Appends components to objects an include brought in, from its "add": {"Object/Path": [...]}.
void SceneParser::applyAdds(const Json& adds, const SourcePlace& place,
                            std::vector<ObjectDesc>& objects) const {
    if (!adds.is_object()) throw SceneError(place, "an object of \"Object/Path\": [components]");
    for (const auto& [path, list] : adds.items()) {
        const SourcePlace here{place.file, place.jsonPath + "/" + escapeKey(path)};
        // The pointer stays good through the loop below, which adds components but no objects.
        ObjectDesc* object = findObject(objects, path);
        if (!object)
            throw SceneError(
                here, "an object of the included file, but there is none at \"" + path + "\"");
        if (!list.is_array()) throw SceneError(here, "a list of components");
        for (std::size_t i = 0; i < list.size(); ++i)
            object->components.push_back(parseComponent(list[i], at(here, i)));
    }
}

ComponentDesc SceneParser::parseComponent(const Json& node, const SourcePlace& place) const {
    if (!node.is_object() || !node.contains("type"))
        throw SceneError(place, "a component with a \"type\"");
    ComponentDesc component;
    component.place = place;
    component.type = readString(node["type"], at(place, "type"));
    const ClassInfo* info = ClassRegistry::instance().find(component.type);
    component.info = info;
    if (!info)
        throw SceneError(at(place, "type"),
                         "a known component type, not \"" + component.type + "\"");
    // Starts as an empty object, so a component without fields does not end up with null.
    component.fields = Json::object();
    for (const auto& [key, value] : node.items()) {
        if (key == "type") continue;
        // A runtime field is refused just like an unknown one.
        const FieldInfo* field = info->field(key);
        if (!field || field->runtime)
            throw SceneError(at(place, key), "a field of " + info->name + ", not \"" + key + "\"");
        component.fields[key] = value;
    }
    // Only the presence of the key counts, so an explicit null passes. In an included file this
    // runs before "set" is applied: a reference meant to be set from outside must still be written
    // there, for example as null.
    for (const FieldInfo& field : info->fields)
        if (field.isReference && !field.optional && !field.runtime &&
            !component.fields.contains(field.name))
            throw SceneError(place, "the reference \"" + field.name + "\" of " + info->name +
                                        " (a path, or null)");
    return component;
}

}  // namespace laneshift
