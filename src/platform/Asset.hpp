#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FieldCodec.hpp"

namespace laneshift {

class SectionReader;

// A data asset that a scene file lists under "assets": plain data with a name, which no frame
// walks and no object carries. Assets live as long as their scene.
class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset() = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Reads the asset's own keys of `node` (every key but "type" and "name"); a mistake throws
    // SceneError at its JSON path.
    virtual void read(const Json& node, SectionReader& reader) = 0;
    // What the report shows of it, besides its type and name.
    virtual Json describe() const = 0;

private:
    std::string name_;
};

// Every asset type by name, registered by the type's own file.
class AssetTypes {
public:
    using Make = std::function<std::unique_ptr<Asset>()>;
    static bool add(std::string type, Make make);
    // A new asset of `type`, or nullptr for an unknown type.
    static std::unique_ptr<Asset> make(std::string_view type);
    // "\"CGHolder\", ...", for messages.
    static std::string nameList();
};

// The assets of one scene, in file order.
class AssetLibrary {
public:
    struct Entry {
        std::string type;
        std::unique_ptr<Asset> asset;
    };

    // Reads an "assets" section, [{"type": ..., "name": ..., key: value}, ...]; a mistake throws
    // SceneError at its JSON path.
    void load(const Json& section, SectionReader& reader);
    const std::vector<Entry>& all() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace laneshift

// Registers an asset class under its name; write it once in the class.
#define ASSET_TYPE(Class)                        \
    inline static const bool lsAssetRegistered = \
        ::laneshift::AssetTypes::add(#Class, [] { return std::make_unique<Class>(); });
