#pragma once

#include <optional>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Image.hpp"
#include "platform/Object.hpp"
#include "platform/Text.hpp"

namespace laneshift {

// The skin shop: the coin balance, each skin marked as for sale, owned or chosen, and the buy and
// choose actions. It keeps nothing of its own: every frame is read from the store.
class ShopController : public Component {
public:
    Text* coins = nullptr;                // the coin balance
    std::vector<Object*> cubes;           // one preview per skin 0-5, each with an Image
    std::vector<Object*> arrows;          // marker beside the chosen skin
    std::vector<Object*> clickToBuyText;  // caption on an owned skin that is not chosen
    std::vector<Object*> btns;            // buy buttons; entry 0 unused
    std::vector<Object*> prices;          // price labels; entry 0 unused
    Object* loadingPanel = nullptr;       // covers the shop while a scene loads
    FIELDS(ShopController, coins, cubes, arrows, clickToBuyText, btns, prices, loadingPanel)
    METHODS(ShopController, buy1, buy2, buy3, buy4, buy5, choose0, choose1, choose2, choose3,
            choose4, choose5, openScene)

    // Every list holds one entry per preview.
    std::optional<FieldProblem> onBuilt() override;
    // The screen refresh.
    void onFrame() override;

    void buy1(int price) { buy(1, price); }
    void buy2(int price) { buy(2, price); }
    void buy3(int price) { buy(3, price); }
    void buy4(int price) { buy(4, price); }
    void buy5(int price) { buy(5, price); }
    void choose0();
    void choose1() { choose(1); }
    void choose2() { choose(2); }
    void choose3() { choose(3); }
    void choose4() { choose(4); }
    void choose5() { choose(5); }
    // Leaves the shop for scene `sceneId`, behind the loading panel.
    void openScene(int sceneId);

    static constexpr Color32 kNotChosen{0, 27, 255, 255};
    static constexpr Color32 kChosen{0, 255, 56, 255};

private:
    void buy(int skin, int price);
    void choose(int skin);
    void refreshSkin(std::size_t skin, int current);
    void refreshDefaultSkin(int current);
    void colour(std::size_t skin, Color32 color);
    static Object* entry(const std::vector<Object*>& list, std::size_t skin);
    static void setShown(Object* target, bool shown);
};

}  // namespace laneshift
