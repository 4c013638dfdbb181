/*
 * Runs the skin shop on stored numbers alone: a purchase or choice writes the balance, the
 * ownership key or the current skin, and the next frame reads them back and redraws the screen.
 * The preview lists run in parallel, with the skin number as the index into each. Their lengths
 * are checked once when the component is built, and lookups while drawing are bounds-checked
 * again.
 */
#include "menus/ShopController.hpp"

#include <string>

#include "game/StoreKeys.hpp"
#include "platform/Engine.hpp"
#include "platform/SoundSource.hpp"

namespace laneshift {

// Reports only the first problem found, and nullopt when there is none. With 6 cubes and 5 prices
// it names prices and asks for 6 entries, so the unused entry 0 must still be present.
std::optional<FieldProblem> ShopController::onBuilt() {
    const std::pair<const char*, const std::vector<Object*>*> lists[] = {
        {"arrows", &arrows},
        {"clickToBuyText", &clickToBuyText},
        {"btns", &btns},
        {"prices", &prices}};
    for (const auto& [name, list] : lists)
        if (list->size() != cubes.size())
            return FieldProblem{name,
                                std::to_string(cubes.size()) + " entries, one per entry of cubes"};
    for (std::size_t i = 0; i < cubes.size(); ++i)
        if (!cubes[i] || !cubes[i]->get<Image>())
            return FieldProblem{"cubes/" + std::to_string(i), "an object with an Image"};
    return std::nullopt;
}

// A bought skin is worn at once; an owned one is charged again (its button is hidden anyway).
void ShopController::buy(int skin, int price) {
    // A price equal to the balance passes: 50 coins at a price of 50 leave 0.
    if (prefs().getInt(keys::kMoney) < price) return;
    prefs().setInt(keys::cubeKey(skin), 1);
    prefs().setInt(keys::kCurrent, skin);
    if (prefs().getInt(keys::kMuted) == 0)
        if (auto* sound = object().get<SoundSource>()) sound->play();
    prefs().setInt(keys::kMoney, prefs().getInt(keys::kMoney) - price);
}

// A skin that is not owned leaves the current choice untouched.
void ShopController::choose(int skin) {
    if (prefs().getInt(keys::cubeKey(skin)) == 1) prefs().setInt(keys::kCurrent, skin);
}

// Skin 0 is never bought, so no ownership key is read.
void ShopController::choose0() { prefs().setInt(keys::kCurrent, 0); }

void ShopController::openScene(int sceneId) {
    setShown(loadingPanel, true);
    engine().scenes().loadAsync(sceneId);
}

void ShopController::onFrame() {
    if (coins) coins->text = std::to_string(prefs().getInt(keys::kMoney));
    const int current = prefs().getInt(keys::kCurrent);
    // Starts at 1 because skin 0 has no sale state and is drawn by its own method.
    for (std::size_t i = 1; i < cubes.size(); ++i) refreshSkin(i, current);
    if (!cubes.empty()) refreshDefaultSkin(current);
}

void ShopController::refreshSkin(std::size_t skin, int current) {
    const bool owned = prefs().getInt(keys::cubeKey(static_cast<int>(skin))) == 1;
    setShown(entry(btns, skin), !owned);
    setShown(entry(prices, skin), !owned);
    setShown(entry(clickToBuyText, skin), owned);
    // The unchosen look is set first, and the branch below overrides it for the current skin,
    // which also loses its caption although it is owned.
    colour(skin, kNotChosen);
    setShown(entry(arrows, skin), false);
    if (current == static_cast<int>(skin)) {
        setShown(entry(arrows, skin), true);
        colour(skin, kChosen);
        setShown(entry(clickToBuyText, skin), false);
    } else {
        setShown(entry(clickToBuyText, skin), owned);
    }
}

void ShopController::refreshDefaultSkin(int current) {
    const bool chosen = current == 0;
    setShown(entry(clickToBuyText, 0), !chosen);
    colour(0, chosen ? kChosen : kNotChosen);
    setShown(entry(arrows, 0), chosen);
}

void ShopController::colour(std::size_t skin, Color32 color) {
    if (Object* preview = entry(cubes, skin))
        if (auto* image = preview->get<Image>()) image->color = color;
}

// A list shorter than cubes is refused when the scene is read; a copy only warns, so look anyway.
Object* ShopController::entry(const std::vector<Object*>& list, std::size_t skin) {
    // A null result is accepted by both callers, setShown and colour, which then do nothing.
    return skin < list.size() ? list[skin] : nullptr;
}

void ShopController::setShown(Object* target, bool shown) {
    if (target) target->setActive(shown);
}

}  // namespace laneshift
