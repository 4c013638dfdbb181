/*
 * Gathers the settings and brings an engine to the point where its first scene can start. The
 * order is readSettings, then setUpGame, then startFirstScene, which needs the catalogue the
 * second step hands to the engine. Scene errors are rethrown as AppError on the way, so callers
 * have one type to catch for them.
 */
#include "app/StartUp.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/AppError.hpp"
#include "app/DataFolder.hpp"

namespace laneshift {

namespace {

Catalogue readCatalogue(const std::string& file) {
    try {
        // Absolute, so that its folder is never empty.
        return Catalogue::read(catalogueFile(file));
    } catch (const SceneError& error) {
        throw AppError(error.what());
    }
}

std::string indices(const Catalogue& catalogue) {
    std::string out;
    for (const auto& [index, file] : catalogue.files)
        out += (out.empty() ? "" : ", ") + std::to_string(index);
    return out;
}

// The file from the options wins under any clock. Without it only a window run goes on to the
// prefsPath setting and then to the default path.
void usePreferences(Engine& engine, const HeadlessOptions& options, const Settings& settings,
                    RunClock clock) {
    std::string file = options.prefs;
    if (file.empty() && clock == RunClock::Window) {
        file = settings.text("prefsPath");
        if (file.empty()) file = defaultPreferencesPath();
    }
    // Otherwise the engine keeps its in-memory store.
    if (!file.empty()) engine.usePreferences(openSqlitePreferences(file, engine.log()));
}

// The clock's count is cut to 32 bits before use, and the log gets that same cut value, so seeding
// with the logged number repeats the sequence.
void seed(Engine& engine, const HeadlessOptions& options, RunClock clock) {
    if (clock == RunClock::Simulated) {
        engine.random().seed(options.seed);
        return;
    }
    // A seed from the clock, a plain line of the game's log so that a run can be replayed.
    const auto seed =
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine.random().seed(seed);
    engine.log().line("seed " + std::to_string(seed));
}

}  // namespace

Settings readSettings(const std::string& overlayFile) {
    // Each later layer overrides the earlier ones, so the order of these steps is the order of
    // precedence.
    Settings settings = Settings::read(dataFolder() / "settings.json");
    // The user's file is the game's own, so a damaged one is a warning.
    if (const auto warning = settings.overlayUser(Settings::userFile()))
        std::fprintf(stderr, "warning: [settings] %s\n", warning->c_str());
    if (!overlayFile.empty()) settings.overlay(overlayFile);
    return settings;
}

void setUpGame(Engine& engine, const HeadlessOptions& options, const Settings& settings,
               RunClock clock) {
    // Set before the steps below that use the log, so that the seed line follows the option too.
    engine.log().setEcho(options.verbose);
    Catalogue catalogue = readCatalogue(options.catalogue);
    // Checked before the preferences are opened, so a wrong index fails without touching the
    // store, and before the catalogue is moved into the engine, as the message lists its indices.
    if (!catalogue.files.count(options.scene))
        throw AppError("scene index " + std::to_string(options.scene) +
                       " is not in the catalogue (it has " + indices(catalogue) + ")");
    usePreferences(engine, options, settings, clock);
    seed(engine, options, clock);
    engine.useCatalogue(std::move(catalogue), dataFolder() / "assets");
    engine.storePage().setAddress(settings.text("storePageUrl"));
    engine.ads().setIdentifiers(AdIdentifiers::from(settings));
}

void startFirstScene(Engine& engine, int scene) {
    try {
        engine.scenes().start(scene);
    } catch (const SceneError& error) {
        throw AppError(error.what());
    }
}

}  // namespace laneshift
