#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Asset.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// A key of a colour gradient: [time, r, g, b, a] in a scene file.
struct GradientKey {
    float time = 0;
    Color color{1, 1, 1, 1};
};

template <>
struct FieldCodec<GradientKey> {
    static constexpr bool isReference = false;
    static void read(GradientKey& value, const Json& json, FieldReader& reader);
    static Json write(const GradientKey& value, FieldWriter&);
};

// A data asset holding animation curves and colour gradients for scene authors; no behaviour
// reads it.
class CGHolder : public Asset {
public:
    // A curve is its keys, each [time, value]; a gradient its keys, each [time, r, g, b, a].
    std::vector<std::vector<Vec2>> curves;
    std::vector<std::vector<GradientKey>> gradients;
    // Assets made so far in the process: each takes the next number, from 1.
    static std::int32_t created;
    ASSET_TYPE(CGHolder)

    CGHolder() : id_(++created) {}

    // "name; id: N", N this asset's creation number.
    std::string TOSTRING() const;
    // Nothing to save: the asset is scene data.
    void Save() {}

    void read(const Json& node, SectionReader& reader) override;
    Json describe() const override;

private:
    std::int32_t id_;
};

}  // namespace laneshift
