/*
 * Reads an asset's curves and colour gradients from JSON and describes them as JSON again, along
 * with a text label. The codec handles a single gradient key as five plain numbers, in the same
 * order both ways.
 */
#include "effects/CGHolder.hpp"

#include <array>

#include "platform/SectionReader.hpp"
#include "platform/Statics.hpp"

namespace laneshift {

std::int32_t CGHolder::created = 0;
STATICS(CGHolder, created)

void FieldCodec<GradientKey>::read(GradientKey& value, const Json& json, FieldReader& reader) {
    std::array<float, 5> numbers{};
    if (!json.is_array() || json.size() != 5) reader.fail("a gradient key [time, r, g, b, a]");
    for (int i = 0; i < 5; ++i) {
        if (!json[i].is_number()) reader.fail("a gradient key [time, r, g, b, a]");
        numbers[static_cast<std::size_t>(i)] = json[i].get<float>();
    }
    // Time comes first, then the colour: [0.5, 1, 0, 0, 1] is opaque red at time 0.5.
    value = {numbers[0], {numbers[1], numbers[2], numbers[3], numbers[4]}};
}

Json FieldCodec<GradientKey>::write(const GradientKey& value, FieldWriter&) {
    return Json::array({floatJson(value.time), floatJson(value.color.r), floatJson(value.color.g),
                        floatJson(value.color.b), floatJson(value.color.a)});
}

std::string CGHolder::TOSTRING() const { return name() + "; id: " + std::to_string(id_); }

// A key that is absent leaves its list as it was; an unknown one is reported as an error.
void CGHolder::read(const Json& node, SectionReader& reader) {
    for (const auto& [key, value] : node.items()) {
        if (key == "type" || key == "name") continue;
        if (key == "curves") {
            reader.read(key, curves, value);
        } else if (key == "gradients") {
            reader.read(key, gradients, value);
        } else {
            reader.enterKey(key);
            reader.fail("a key of CGHolder (curves, gradients), not \"" + key + "\"");
        }
    }
}

Json CGHolder::describe() const {
    // The codecs need a writer, but curves and gradients hold only numbers, so an object reference
    // has nothing to name.
    struct NoObjects final : FieldWriter {
        Json object(const Object*) override { return nullptr; }
    } writer;
    return {{"curves", FieldCodec<decltype(curves)>::write(curves, writer)},
            {"gradients", FieldCodec<decltype(gradients)>::write(gradients, writer)},
            {"string", TOSTRING()}};
}

}  // namespace laneshift
