#pragma once

#include <string>

#include "app/CommandLine.hpp"
#include "platform/Engine.hpp"
#include "platform/Settings.hpp"

namespace laneshift {

// Whose clock the run keeps: the window's (the store file and a seed from the clock), the page's
// (a seed from the clock; the page brings its own store) or a simulated one (headless and
// screenshot runs: memory unless --prefs, the given seed).
enum class RunClock { Window, Page, Simulated };

// The defaults, then the user's file, then `overlayFile` (--settings) when given; throws
// SettingsError for the defaults or `overlayFile`. A damaged user's file is moved aside with a
// warning on stderr.
Settings readSettings(const std::string& overlayFile);

// What every run sets up before its first scene: the log's echo, the preferences store, the
// seed, the catalogue, the store page and the advertising identifiers. Each mode then adds its
// clock, input and output. Throws AppError for a broken catalogue or one without the start scene.
void setUpGame(Engine& engine, const HeadlessOptions& options, const Settings& settings,
               RunClock clock);

// Creates the first scene; a missing or broken one throws AppError.
void startFirstScene(Engine& engine, int scene);

}  // namespace laneshift
