/*
 * Maps asset type names to factories and builds a scene's assets from JSON through them. Asset
 * classes register themselves, and load then makes, names and reads each entry in file order.
 */
#include "platform/Asset.hpp"

#include <map>

#include "platform/SectionReader.hpp"

namespace laneshift {

namespace {

// A function-local static is built on first use, so registrations from other files' static
// initializers find the map ready whatever order they run in.
std::map<std::string, AssetTypes::Make, std::less<>>& types() {
    static std::map<std::string, AssetTypes::Make, std::less<>> registered;
    return registered;
}

}  // namespace

// Returns true so that a static variable's initializer can make the call; adding a type again
// replaces its factory.
bool AssetTypes::add(std::string type, Make make) {
    types()[std::move(type)] = std::move(make);
    return true;
}

std::unique_ptr<Asset> AssetTypes::make(std::string_view type) {
    const auto it = types().find(type);
    return it == types().end() ? nullptr : it->second();
}

std::string AssetTypes::nameList() {
    std::string out;
    for (const auto& [type, make] : types()) out += (out.empty() ? "\"" : ", \"") + type + "\"";
    return out;
}

void AssetLibrary::load(const Json& section, SectionReader& reader) {
    if (!section.is_array()) reader.fail("an array of assets");
    for (std::size_t i = 0; i < section.size(); ++i) {
        const Json& node = section[i];
        reader.enter(i);
        if (!node.is_object() || !node.contains("type") || !node.contains("name"))
            reader.fail("an asset {\"type\": name, \"name\": text, ...}");
        std::string type, name;
        reader.read("type", type, node["type"]);
        reader.read("name", name, node["name"]);
        std::unique_ptr<Asset> asset = AssetTypes::make(type);
        if (!asset) {
            // Points the error at the "type" key rather than the whole entry.
            reader.enterKey("type");
            reader.fail("a known asset type (" + AssetTypes::nameList() + "), not \"" + type +
                        "\"");
        }
        // Named before read, so read can already use name().
        asset->setName(std::move(name));
        asset->read(node, reader);
        entries_.push_back({std::move(type), std::move(asset)});
        reader.leave();
    }
}

}  // namespace laneshift
