/*
 * Keeps one parse result for reuse, locking only to copy or replace its pointer, so comparing,
 * rereading pieces and parsing hold up no other caller.
 */
#include "platform/ParseReuse.hpp"

namespace laneshift {

std::shared_ptr<const SceneDesc> ParseReuse::parse(std::string text, const std::string& name) {
    std::shared_ptr<const Last> last;
    {
        const std::lock_guard lock(mutex_);
        last = last_;
    }
    if (last && last->name == name && last->text == text && piecesUnchanged(*last->desc))
        return last->desc;
    auto desc = std::make_shared<const SceneDesc>(parser_.parseText(text, name));
    auto parsed = std::make_shared<const Last>(Last{std::move(text), name, desc});
    const std::lock_guard lock(mutex_);
    // When two calls parse at once, the last to get here is kept.
    last_ = std::move(parsed);
    return desc;
}

bool ParseReuse::piecesUnchanged(const SceneDesc& desc) const {
    // A piece gone, moved or broken now is left to a fresh parse to report.
    try {
        // Resolving again catches a name that now leads to another path, even with the same bytes
        // there.
        for (const PieceRead& piece : desc.pieces)
            if (parser_.resolve(piece.name, {desc.file, ""}) != piece.path ||
                parser_.readFile(piece.name) != piece.text)
                return false;
    } catch (const SceneError&) {
        return false;
    }
    return true;
}

}  // namespace laneshift
