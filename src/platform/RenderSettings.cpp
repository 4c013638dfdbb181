/*
 * Applies a render section key by key, leaving settings that are absent as they were, and keeps
 * the sun as a handle that is looked up through the engine at each call.
 */
#include "platform/RenderSettings.hpp"

#include "platform/Engine.hpp"
#include "platform/Light.hpp"
#include "platform/SectionReader.hpp"

namespace laneshift {

void RenderSettings::load(const Json& section, SectionReader& reader) {
    if (!section.is_object()) reader.fail("an object of render settings");
    for (const auto& [key, value] : section.items()) {
        if (key == "sun") {
            Light* light = nullptr;
            reader.read(key, light, value);
            setSun(light);
        } else if (key == "fog") {
            reader.read(key, fog, value);
        } else if (key == "fogDensity") {
            reader.read(key, fogDensity, value);
        } else if (key == "fogColor") {
            reader.read(key, fogColor, value);
        } else if (key == "sky") {
            reader.read(key, sky, value);
        } else {
            // Entering the key first makes the error point at the key, not at the whole section.
            reader.enterKey(key);
            reader.fail("a render setting (sun, fog, fogDensity, fogColor, sky), not \"" + key +
                        "\"");
        }
    }
}

// The cast holds because setSun is the only writer of sun_ and takes a Light.
Light* RenderSettings::sun() const { return static_cast<Light*>(engine_->component(sun_)); }

void RenderSettings::setSun(Light* light) { sun_ = light ? light->handle() : Handle{}; }

}  // namespace laneshift
