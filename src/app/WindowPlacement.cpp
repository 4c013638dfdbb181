#include "app/WindowPlacement.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/FieldCodec.hpp"
#include "platform/Settings.hpp"

namespace laneshift {

namespace {

int whole(const Settings& settings, const char* name) {
    return static_cast<int>(std::lround(settings.number(name)));
}

}  // namespace

WindowPlacement WindowPlacement::from(const Settings& settings) {
    WindowPlacement placement;
    placement.width = std::max(whole(settings, "windowWidth"), 64);
    placement.height = std::max(whole(settings, "windowHeight"), 64);
    placement.x = whole(settings, "windowX");
    placement.y = whole(settings, "windowY");
    return placement;
}

std::optional<std::string> WindowPlacement::save(const std::filesystem::path& file) const {
    Json settings = Json::object();
    if (std::ifstream in{file, std::ios::binary}) {
        std::stringstream text;
        text << in.rdbuf();
        // The file was read at start-up; one that is broken now is left alone.
        settings = Json::parse(text.str(), nullptr, false, true);
        if (!settings.is_object()) return "it is not a JSON object of settings";
    }
    settings["windowWidth"] = width;
    settings["windowHeight"] = height;
    settings["windowX"] = x;
    settings["windowY"] = y;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    auto partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << settings.dump(2) << '\n';
        if (!out.flush()) return "it cannot be written";
    }
    std::filesystem::rename(partial, file, error);
    if (error) return error.message();
    return std::nullopt;
}

}  // namespace laneshift
