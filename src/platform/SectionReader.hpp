#pragma once

#include <string>
#include <vector>

#include "platform/SceneDesc.hpp"

namespace laneshift {

class Scene;

// Reads a root section of a scene file ("materials", "render") with the fields' codecs, so its
// errors name the file and the JSON path. References resolve at once against `scene`.
class SectionReader final : public FieldReader {
public:
    SectionReader(Scene& scene, SourcePlace place) : scene_(scene), place_(std::move(place)) {}

    // Reads `json` into `value` as the key `key` of the current node.
    template <class T>
    void read(const std::string& key, T& value, const Json& json) {
        enterKey(key);
        FieldCodec<T>::read(value, json, *this);
        leave();
    }

    [[noreturn]] void fail(const std::string& expected) override;
    void resolveObject(const std::string& path,
                       std::function<std::string(Object*)> assign) override;
    Material* material(const std::string& name) override;
    void enter(std::size_t index) override { enterKey(std::to_string(index)); }
    void enterKey(const std::string& key) override;
    void leave() override;

private:
    Scene& scene_;
    SourcePlace place_;
    std::vector<SourcePlace> saved_;
};

}  // namespace laneshift
