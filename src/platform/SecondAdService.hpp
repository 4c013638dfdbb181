#pragma once

// src/platform/SecondAdService.hpp: the second advertising service, as the game calls it:
// initialise with a game identifier, ask whether it is ready, show a placement by name, with or
// without a result callback. The callback is a component's method, delivered on the main thread
// at the start of a frame (src/platform/Advertising.hpp), and dropped once its component has gone.
//
//   engine().ads().second().initialize(engine().ads().identifiers().gameId, false);
//   ShowOptions options{AdResultCallback::of(*this, &Menu::AdCallbackHandler)};
//   if (engine().ads().second().isReady()) engine().ads().second().show("Android_Rewarded",
//   options);

#include <optional>
#include <string>

#include "platform/AdEvent.hpp"

namespace laneshift {

class Advertising;

// How a shown placement ended.
enum class ShowResult { Finished, Skipped, Failed };

// The handler of a placement's outcome: `void AdCallbackHandler(ShowResult result)`.
using AdResultCallback = AdHandler<ShowResult>;

// What a placement is shown with.
struct ShowOptions {
    std::optional<AdResultCallback> resultCallback;
};

// The second service's entry points. A placement shown with a result callback is a rewarded
// video; one shown without is an interstitial.
class SecondAdService {
public:
    explicit SecondAdService(Advertising& ads) : ads_(ads) {}

    void initialize(const std::string& gameId, bool testMode);
    // An advertisement can be shown now (no placement named).
    bool isReady() const;
    // Shows `placement`; its outcome is not observed.
    void show(const std::string& placement);
    // Shows `placement` and reports its outcome to the options' callback.
    void show(const std::string& placement, const ShowOptions& options);

private:
    Advertising& ads_;
};

}  // namespace laneshift
