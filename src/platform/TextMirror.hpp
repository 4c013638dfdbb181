#pragma once

#include <optional>

#include "platform/Component.hpp"

namespace laneshift {

class Text;

// Shows what another text shows: every frame the Text on its own object takes the content of
// `source` (a panel repeating the HUD's score, record or balance).
class TextMirror final : public Component {
public:
    Text* source = nullptr;
    FIELDS(TextMirror, source)
    ENGINE_COMPONENT

    // Needs a Text beside it and a source.
    std::optional<FieldProblem> onBuilt() override;
    void onFrame() override;

private:
    Text* own_ = nullptr;  // on the same object, so it lives as long
};

}  // namespace laneshift
