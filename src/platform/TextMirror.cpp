/*
 * Copies the source's text every frame; onBuilt rejects a null on either side, so onFrame can use
 * both pointers directly.
 */
#include "platform/TextMirror.hpp"

#include "platform/Object.hpp"
#include "platform/Text.hpp"

namespace laneshift {

std::optional<FieldProblem> TextMirror::onBuilt() {
    own_ = object().get<Text>();
    if (!own_) return FieldProblem{"", "a Text on the mirror's object"};
    if (!source) return FieldProblem{"source", "the text to mirror, not null"};
    return std::nullopt;
}

void TextMirror::onFrame() { own_->text = source->text; }

}  // namespace laneshift
