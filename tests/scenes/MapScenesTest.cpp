// The maps' real scenes: each includes the run kit with its own record key, spawns what its
// spawners promise over a minute, lets an obstacle, a coin and a multiplier meet the cube in every
// lane, keeps the index rules of its scene, and ends a run with the record stored under its key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/EventApplier.hpp"
#include "app/InputScript.hpp"
#include "game/Maps.hpp"
#include "menus/ShopCube.hpp"
#include "platform/Animator.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Material.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/ScriptedAds.hpp"
#include "platform/Text.hpp"
#include "platform/UiRect.hpp"
#include "run/MovePlayer.hpp"
#include "run/Triggers.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// One copy as it came onto the track: its template, where across (its x, and the reach of its
// boxes and those of its children), how far ahead, when, and the tag it carries.
struct Spawn {
    std::string name;
    float x = 0, y = 0;
    double seconds = 0;
    float z = 0;
    float left = 0, right = 0;  // x reach of its boxes
    float low = 0;              // the lowest bottom of its boxes
    std::string tag;
};

// What a map's minute of spawns must hold for the templates whose names start with `name`: how
// many, when the first comes, and whether every copy lands on a drawn lane.
struct SpawnRule {
    std::string name;
    int least;      // copies in the minute, at least
    double after;   // no copy before this many seconds
    double before;  // the first copy before this many seconds
    bool onLane;    // every copy on one of the spawner's lanes
};

struct MapCase {
    int scene;
    std::string record;
    std::vector<SpawnRule> spawns;
    std::vector<std::string> never;
    bool lanes = true;  // false where the lanes are unbounded (the islands)
};

// The map table's row of the map in scene `scene`.
const MapRow& rowOf(int scene) {
    return *std::find_if(std::begin(kMaps), std::end(kMaps),
                         [&](const MapRow& row) { return row.scene == scene; });
}

// The reach of a copy's boxes across the track and its lowest bottom, its own and its children's
// (none of them turned about y or z).
void reach(const Object& object, Spawn& spawn, bool& any) {
    if (const auto* box = object.get<BoxCollider>()) {
        const Vec3 scale =
            object.localScale() * (object.parent() ? object.parent()->localScale() : Vec3{1, 1, 1});
        const Vec3 centre = object.position() + box->center * scale;
        const Vec3 half = glm::abs(box->size * scale) * 0.5f;
        spawn.left = any ? std::min(spawn.left, centre.x - half.x) : centre.x - half.x;
        spawn.right = any ? std::max(spawn.right, centre.x + half.x) : centre.x + half.x;
        spawn.low = any ? std::min(spawn.low, centre.y - half.y) : centre.y - half.y;
        if (spawn.tag.empty()) spawn.tag = object.tag();
        any = true;
    }
    for (const Object* child : object.children()) reach(*child, spawn, any);
}

class MapScenes : public test::SceneTest {
protected:
    void play(int scene) { launch({{"studied", 1}}, scene); }
    void play(const MapCase& map) {
        // With the key that the menu tests before it opens the map, as a player has it.
        std::map<std::string, int> prefs{{"studied", 1}};
        const std::string_view key = rowOf(map.scene).unlockKey;
        if (!key.empty()) prefs[std::string(key)] = 1;
        launch(prefs, map.scene);
    }
    Object& cube() { return find("Player"); }
    bool crashed() { return cube().get<Animator>()->getBool("die"); }
    // The spawner's field `name`, read by name: every map's spawner has its lanes.
    float spawnerField(const char* name) {
        const float* value = fieldOf<float>(*find("Spawner").components().front(), name);
        if (!value) throw std::runtime_error(std::string("the spawner has no ") + name);
        return *value;
    }

    // A minute of the map's spawners with the cube out of play, one entry per new copy.
    std::vector<Spawn> aMinuteOfSpawns() {
        cube().setActive(false);
        std::map<const ObjectDesc*, std::string> templates;
        for (Object* t : find("Templates").children()) templates[t->blueprint()] = t->name();
        std::vector<Spawn> spawns;
        std::set<const Object*> before;
        for (int frame = 0; frame < 3600; ++frame) {
            frames(1);
            std::set<const Object*> now;
            // Every spawn line lies beyond z 85; a copy stays in that band for many frames.
            for (Object* child : e().scene().root().children()) {
                const auto found = templates.find(child->blueprint());
                if (found == templates.end() || child->position().z <= 85) continue;
                now.insert(child);
                if (before.contains(child)) continue;
                Spawn spawn;
                spawn.name = found->second;
                spawn.x = child->position().x;
                spawn.y = child->position().y;
                // Game time since the scene's creation: what is new in the first frame came then.
                spawn.seconds = frame == 0 ? 0 : e().time().gameTime();
                spawn.z = child->position().z;
                bool any = false;
                reach(*child, spawn, any);
                spawns.push_back(spawn);
            }
            before = std::move(now);
        }
        return spawns;
    }
};

const std::vector<MapCase>& mapCases() {
    static const std::vector<MapCase> cases = {
        {scenes::kJurassic,
         "hi1",
         {{"Boulder", 10, 0, 5, true},
          {"Raptor", 3, 0, 20, true},
          {"Branch", 1, 0, 60, false},
          {"Bones", 5, 0, 10, true},
          {"Eggs", 2, 0, 20, true},
          // On this index the additional obstacles come from the start, not from 10 s.
          {"Log", 1, 0, 10, false},
          {"Coin", 5, 0, 10, true},
          {"Multiplier", 5, 5, 13, false}},
         {}},
        {scenes::kRoof,
         "hi3",
         {{"Vent", 60, 0, 2, true},
          {"Pipe", 5, 24.9, 31, false},
          {"Coin", 5, 0, 10, true},
          {"CoinRow", 5, 0, 20, true},
          {"Multiplier", 5, 5, 13, false}},
         {"LogLeft", "LogRight"}},
        // The jellyfish and the school on a lane at a drawn height; the reef and the shark where
        // they stand.
        {scenes::kAquarium,
         "hi2",
         {{"Jellyfish", 20, 0, 0.1, true},
          {"School", 5, 0, 30, true},
          {"Reef", 2, 0, 60, false},
          {"Shark", 1, 0, 60, false},
          {"Coin", 25, 0, 0.1, true},
          {"Multiplier", 9, 6, 6.1, false}},
         {}},
        // Every desert template on a lane at its own height.
        {scenes::kDesert,
         "hi5",
         {{"Cactus", 5, 0, 30, true},
          {"Rock", 5, 0, 30, true},
          {"Arch", 5, 0, 30, true},
          {"Camel", 5, 0, 30, true},
          {"Skull", 5, 0, 30, true},
          {"Coin", 25, 0, 0.1, true},
          {"Multiplier", 9, 6, 6.1, false}},
         {}},
        // Late sleds from 25 s on this index (5 or more), the drifts standing in from 10 s.
        {scenes::kArctic,
         "hi4",
         {{"IceBlock", 10, 0, 5, true},
          {"Penguin", 3, 0, 20, true},
          {"IcicleArch", 1, 0, 60, false},
          {"Drift", 1, 9.9, 40, false},
          {"Sled", 5, 24.9, 31, false},
          {"Coin", 5, 0, 10, true},
          {"CoinRow", 5, 0, 20, true},
          {"Multiplier", 5, 5, 13, false}},
         {}},
        // Islands every 2.4 s, a raft on one step in six; the lanes are unbounded.
        {scenes::kIslands,
         "hi8",
         {{"Atoll", 3, 0, 20, false},
          {"Reef", 3, 0, 20, false},
          {"Cay", 3, 0, 20, false},
          {"Raft", 1, 0, 60, false}},
         {},
         false},
        // Every village template on a lane at its own height.
        {scenes::kVillage,
         "hi6",
         {{"HayBale", 5, 0, 30, true},
          {"Fence", 5, 0, 30, true},
          {"Cart", 5, 0, 30, true},
          {"Well", 5, 0, 30, true},
          {"Beam", 5, 0, 30, true},
          {"Sheep", 5, 0, 30, true},
          {"Coin", 25, 0, 0.1, true},
          {"Multiplier", 9, 6, 6.1, false}},
         {}},
        // The space gap starts at 2 s, so fewer obstacles come; the wreck (template 7) stands off
        // the lanes.
        {scenes::kSpace,
         "hi7",
         {{"Asteroid", 1, 0, 60, true},
          {"CargoPod", 1, 0, 60, true},
          {"LaserGate", 1, 0, 60, true},
          {"Probe", 1, 0, 60, true},
          {"Mine", 1, 0, 60, true},
          {"Alien", 1, 0, 60, true},
          {"Drone", 1, 0, 60, true},
          {"Wreck", 1, 0, 60, false},
          {"Comet", 1, 0, 60, true},
          {"Coin", 25, 0, 0.1, true},
          {"Multiplier", 9, 6, 6.1, false}},
         {}},
    };
    return cases;
}

TEST_F(MapScenes, EachMapWearsTheKitWithItsKeyAndSpawnsItsMinute) {
    for (const MapCase& map : mapCases()) {
        const std::string where = "scene " + std::to_string(map.scene);
        play(map);
        EXPECT_EQ(cube().get<MovePlayer>()->recordName, map.record) << where;
        EXPECT_EQ(cube().get<Triggers>()->recordName, map.record) << where;
        EXPECT_EQ(cube().get<MovePlayer>()->lenCube, 1) << where;
        EXPECT_EQ(cube().get<MovePlayer>()->iceland, !map.lanes) << where;
        std::vector<float> lanes;
        if (map.lanes) {
            lanes = {spawnerField("min"), spawnerField("mid"), spawnerField("max")};
            EXPECT_EQ(lanes, (std::vector<float>{spawnerField("minCoin"), spawnerField("midCoin"),
                                                 spawnerField("maxCoin")}))
                << where;
        }
        const std::vector<Spawn> spawns = aMinuteOfSpawns();
        for (const SpawnRule& rule : map.spawns) {
            std::vector<Spawn> mine;
            std::copy_if(spawns.begin(), spawns.end(), std::back_inserter(mine),
                         [&](const Spawn& s) { return s.name.starts_with(rule.name); });
            const std::string what = where + " " + rule.name;
            ASSERT_GE(static_cast<int>(mine.size()), rule.least) << what;
            EXPECT_GE(mine.front().seconds, rule.after) << what << ": too early";
            EXPECT_LT(mine.front().seconds, rule.before) << what << ": too late";
            if (!rule.onLane) continue;
            for (const Spawn& s : mine) {
                const bool onALane = std::any_of(
                    lanes.begin(), lanes.end(), [&](float x) { return std::abs(x - s.x) < 1e-4f; });
                EXPECT_TRUE(onALane) << what << " at x " << s.x << ", " << s.seconds << " s";
            }
        }
        for (const std::string& name : map.never)
            EXPECT_TRUE(std::none_of(spawns.begin(), spawns.end(),
                                     [&](const Spawn& s) { return s.name == name; }))
                << where << " placed " << name;
    }
}

// The cube, 0.8 wide, standing in each lane meets an obstacle, a coin and a multiplier there.
TEST_F(MapScenes, EveryLaneMeetsAnObstacleACoinAndAMultiplier) {
    for (const MapCase& map : mapCases()) {
        if (!map.lanes) continue;
        play(map);
        const std::vector<float> lanes{spawnerField("min"), spawnerField("mid"),
                                       spawnerField("max")};
        const std::vector<Spawn> spawns = aMinuteOfSpawns();
        for (const float lane : lanes)
            for (const char* tag : {"Enemy", "coin", "x2"}) {
                const bool met = std::any_of(spawns.begin(), spawns.end(), [&](const Spawn& s) {
                    return s.tag == tag && s.left < lane + 0.4f && s.right > lane - 0.4f &&
                           s.low < 0.8f;
                });
                EXPECT_TRUE(met) << "scene " << map.scene << ": no " << tag << " in lane " << lane;
            }
    }
}

// A coin destroys whatever enters it on these maps, so no box of the track, the ground, the scenery
// or a zone may reach a coin: each one stays below the coins' boxes (from y 0.185) or never meets
// their layer.
TEST_F(MapScenes, NoBoxButTheCubeAndTheSpawnedOnesCanMeetACoin) {
    for (const MapCase& map : mapCases()) {
        play(map);
        e().scene().active(BoxCollider::classInfo()).forEach([&](const Component& c) {
            const auto& box = static_cast<const BoxCollider&>(c);
            const Object& owner = box.object();
            if (&owner == &cube() || owner.tag() != "Untagged") return;
            const Vec3 scale = owner.localScale();
            const float top = owner.position().y + (box.center.y + box.size.y / 2) * scale.y;
            const bool apart = std::find(box.excludeLayers.begin(), box.excludeLayers.end(),
                                         "Default") != box.excludeLayers.end();
            EXPECT_TRUE(apart || top < 0.185f)
                << "scene " << map.scene << ": " << owner.name() << " reaches y " << top;
        });
    }
}

// Every mesh renderer below `object`, active or not.
void meshes(const Object& object, std::vector<const MeshRenderer*>& out) {
    if (const auto* mesh = object.get<MeshRenderer>()) out.push_back(mesh);
    for (const Object* child : object.children()) meshes(*child, out);
}

// The outline marks the player: every skin the cube can wear has one and lights most of itself,
// so that neither shadow nor a zone's dark or fog turns it into an obstacle's colour; nothing
// else on a map, spawned or standing, has one.
TEST_F(MapScenes, OnEveryMapTheCubeAloneIsOutlinedAndSelfLitInEverySkin) {
    for (const MapRow& row : kMaps) {
        const std::string where = "scene " + std::to_string(row.scene);
        play(row.scene);
        const Object& look = find("Player/Look");
        const auto* shop = look.get<ShopCube>();
        ASSERT_TRUE(shop) << where;
        ASSERT_EQ(shop->skin.size(), 6u) << where;
        for (const Material* skin : shop->skin) {
            ASSERT_TRUE(skin) << where;
            EXPECT_GT(skin->values().outline.a, 0) << where << ": " << skin->name();
            EXPECT_GE(skin->values().emission, 0.5f) << where << ": " << skin->name();
        }
        std::vector<const MeshRenderer*> all;
        meshes(e().scene().root(), all);
        for (const MeshRenderer* mesh : all) {
            if (&mesh->object() == &look || !mesh->material) continue;
            EXPECT_EQ(mesh->material->values().outline.a, 0)
                << where << ": " << mesh->object().name() << " in " << mesh->material->name();
        }
    }
}

// The themed spawners: a fill every 8 from z 20 to 84, obstacles at z 100, coins 10 short of
// them every 2 s, multipliers 12 short every 6 s; but for space, obstacles every 0.7 s; the
// desert's and the village's none wider than a lane and at their template's height, the
// aquarium's fish at a height from -1.89 to 0.
TEST_F(MapScenes, TheThemedMapsFillTheirStartAndPlaceAtTheirDistances) {
    for (const MapCase& map : mapCases()) {
        const bool oneLane = map.scene == scenes::kVillage || map.scene == scenes::kDesert;
        if (!oneLane && map.scene != scenes::kSpace && map.scene != scenes::kAquarium) continue;
        const std::string where = "scene " + std::to_string(map.scene);
        play(map);
        std::set<const ObjectDesc*> obstacles;
        for (Object* t : find("Templates").children())
            if (t->tag() == "Enemy") obstacles.insert(t->blueprint());
        std::vector<float> fill;
        for (Object* child : e().scene().root().children())
            if (obstacles.contains(child->blueprint()) && child->position().z < 90) {
                fill.push_back(child->position().z);
                if (map.scene != scenes::kAquarium) continue;
                EXPECT_GE(child->position().y, -1.89f) << where << " fill";
                EXPECT_LE(child->position().y, 0.0f) << where << " fill";
            }
        std::sort(fill.begin(), fill.end());
        ASSERT_EQ(fill.size(), 9u) << where;
        for (std::size_t i = 0; i < fill.size(); ++i)
            EXPECT_NEAR(fill[i], 20 + 8 * static_cast<float>(i), 0.26f) << where << " fill " << i;
        const std::vector<Spawn> spawns = aMinuteOfSpawns();
        std::vector<double> placed;
        for (const Spawn& s : spawns) {
            // What came at creation has taken its first steps by the first look.
            if (s.seconds == 0) continue;
            const float z = s.tag == "coin" ? 90.0f : s.tag == "x2" ? 88.0f : 100.0f;
            EXPECT_NEAR(s.z, z, 0.26f) << where << " " << s.name << " at " << s.seconds << " s";
            if (s.tag == "Enemy") placed.push_back(s.seconds);
            if (oneLane && s.tag == "Enemy") {
                EXPECT_LE(s.right - s.left, 1.0f) << where << " " << s.name << ": too wide";
                EXPECT_EQ(s.y, find("Templates/" + s.name).position().y) << where << " " << s.name;
            }
            if (map.scene == scenes::kAquarium && (s.name == "Jellyfish" || s.name == "School")) {
                EXPECT_GE(s.y, -1.89f) << where << " " << s.name << " at " << s.seconds << " s";
                EXPECT_LE(s.y, 0.0f) << where << " " << s.name << " at " << s.seconds << " s";
            }
        }
        if (map.scene == scenes::kSpace) continue;
        ASSERT_GE(placed.size(), 80u) << where;
        for (std::size_t i = 1; i < placed.size(); ++i)
            EXPECT_NEAR(placed[i] - placed[i - 1], 0.7, 1e-6) << where << " obstacle " << i;
    }
}

TEST_F(MapScenes, ARunLeftAloneEndsWithTheRecordUnderTheMapsKeyOnTheHud) {
    for (const MapCase& map : mapCases()) {
        const std::string where = "scene " + std::to_string(map.scene);
        play(map);
        int frame = 0;
        while (!find("UI/ResumePanel").activeSelf() && frame++ < 3600) frames(1);
        ASSERT_TRUE(shown("UI/ResumePanel")) << where << ": the continue offer";
        EXPECT_GT(pref(map.record), 0) << where;
        frames(1);
        EXPECT_EQ(find("UI/Hud/Hi").get<Text>()->text, "HI: " + std::to_string(pref(map.record)))
            << where;
    }
}

// From the menu's carousel (the map unlocked) into the map, a crash, a continue that reloads it,
// a second crash that ends the run, and back to the menu with the record under the map's key.
TEST_F(MapScenes, EachMapOpensFromTheCarouselContinuesEndsAndReturnsToTheMenu) {
    for (const MapCase& map : mapCases()) {
        const std::string where = "scene " + std::to_string(map.scene);
        freshEngine();
        e().ads().useBackend(
            std::make_unique<ScriptedAds>(e().ads(), AdScript::forMode(AdsMode::Finish)));
        e().prefs().setInt("studied", 1);
        const MapRow& row = rowOf(map.scene);
        if (!row.unlockKey.empty()) e().prefs().setInt(std::string(row.unlockKey), 1);
        startScene(scenes::kMenu);
        for (const MapRow* i = std::begin(kMaps); i != &row; ++i) {
            press("UI/Carousel/Right");
            frames(1);
        }
        press("UI/Play");
        frames(3);
        ASSERT_EQ(e().scenes().index(), map.scene) << where;
        const auto until = [&](const char* path) {
            for (int frame = 0; !find(path).activeInHierarchy() && frame < 3600; ++frame) frames(1);
            return shown(path);
        };
        ASSERT_TRUE(until("UI/ResumePanel")) << where << ": the continue offer";
        press("UI/ResumePanel/ContinueButton");
        for (int frame = 0; e().scenes().history().size() < 3 && frame < 600; ++frame) frames(1);
        ASSERT_EQ(e().scenes().history(), (std::vector<int>{scenes::kMenu, map.scene, map.scene}))
            << where << ": the continue reloads the map";
        ASSERT_TRUE(until("UI/RestartPanel")) << where << ": the end panel";
        frames(70);
        press("UI/RestartPanel/MenuButton");
        frames(3);
        EXPECT_EQ(e().scenes().index(), scenes::kMenu) << where;
        EXPECT_GT(pref(map.record), 0) << where;
    }
}

// The cube runs off a rooftop's edge: the end panel shows below -2, then the continue offer
// above it below -6, still usable; "No thanks" ends the run once, as on every map.
TEST_F(MapScenes, ARoofFallShowsTheEndPanelThenAUsableContinueOffer) {
    play(scenes::kRoof);
    find("Spawner").setActive(false);
    for (Object* child : e().scene().root().children())
        if (child->tag() == "Enemy") child->destroy();
    int frame = 0;
    while (cube().position().y >= -2 && frame++ < 1200) frames(1);
    ASSERT_LT(cube().position().y, -2) << "the cube never fell";
    EXPECT_FALSE(crashed()) << "a fall is not a crash";
    frames(1);
    EXPECT_TRUE(shown("UI/RestartPanel"));
    EXPECT_TRUE(shown("UI/Bg"));
    EXPECT_EQ(e().time().scale(), 1.0f);
    while (!find("UI/ResumePanel").activeSelf() && frame++ < 1200) frames(1);
    ASSERT_TRUE(shown("UI/ResumePanel"));
    EXPECT_GT(pref("hi3"), 0) << "the fall stores the record";
    EXPECT_TRUE(shown("UI/RestartPanel")) << "under the offer";
    const auto ui = find("UI").children();
    const auto at = [&](const char* name) {
        return std::find(ui.begin(), ui.end(), &find(std::string("UI/") + name)) - ui.begin();
    };
    EXPECT_GT(at("ResumePanel"), at("RestartPanel")) << "the offer is drawn above the end panel";
    const std::int32_t ends = Triggers::addCnt;
    // A tap anywhere on the offer but its own two buttons reaches nothing under it.
    const auto rectOf = [&](const char* path) { return find(path).get<UiRect>()->rect(); };
    const Rect offer = rectOf("UI/ResumePanel");
    const Rect own[] = {rectOf("UI/ResumePanel/ContinueButton"),
                        rectOf("UI/ResumePanel/SkipButton")};
    EXPECT_TRUE(offer.contains(rectOf("UI/RestartPanel").min) &&
                offer.contains(rectOf("UI/RestartPanel").max))
        << "the offer hides the end panel whole";
    for (float x = offer.min.x; x <= offer.max.x; x += 60)
        for (float y = offer.min.y; y <= offer.max.y; y += 60) {
            if (std::any_of(std::begin(own), std::end(own), [&](const Rect& r) {
                    return r.contains({x, y});
                }))
                continue;
            e().input().pointerDown({x, y});
            frames(1);
            e().input().pointerUp({x, y});
            frames(1);
            ASSERT_FALSE(shown("UI/LoadingPanel")) << "a tap at " << x << ", " << y;
            ASSERT_TRUE(shown("UI/ResumePanel")) << "a tap at " << x << ", " << y;
        }
    EXPECT_EQ(e().scenes().history(), (std::vector<int>{scenes::kRoof})) << "no scene loaded";
    EXPECT_EQ(Triggers::addCnt, ends) << "the run did not end";
    press("UI/ResumePanel/SkipButton");
    frames(120);
    EXPECT_EQ(Triggers::addCnt, ends + 1) << "one end of run";
    EXPECT_EQ(e().scenes().index(), scenes::kRoof) << "the map starts again";
}

// What enters a coin on the roof and the islands is spared: an obstacle placed on a coin there
// stays, and so does the coin.
TEST_F(MapScenes, CoinsOnTheRoofAndTheIslandsDestroyNothingThatEntersThem) {
    const struct {
        int scene;
        const char* coin;
        const char* obstacle;
    } cases[] = {{scenes::kRoof, "Templates/Coin", "Templates/Vent"},
                 {scenes::kIslands, "Templates/Atoll/Coin0", "Templates/Atoll/Crab"}};
    for (const auto& c : cases) {
        play(c.scene);
        const Vec3 at{-0.177f, 0.5f, 30};
        Object& coin = find(c.coin).copy(at, Quat{1, 0, 0, 0});
        Object& obstacle = find(c.obstacle).copy(at + Vec3{0, -0.2f, 0}, Quat{1, 0, 0, 0});
        frames(3);
        EXPECT_FALSE(obstacle.destroyed()) << "scene " << c.scene;
        EXPECT_FALSE(coin.destroyed()) << "scene " << c.scene;
    }
}

// Elsewhere a coin clears what enters it, so the layer filters that spare the roof and the islands
// pairs no rule reads must leave coins meeting obstacles and multipliers there: a coin placed on
// each obstacle template and on the multiplier takes it.
TEST_F(MapScenes, ElsewhereACoinStillTakesTheObstacleOrMultiplierPlacedOnIt) {
    for (const MapCase& map : mapCases()) {
        if (map.scene == scenes::kRoof || !map.lanes) continue;
        play(map);
        const Vec3 at{-0.177f, 0.5f, 30};
        for (Object* t : find("Templates").children()) {
            const auto* box = t->get<BoxCollider>();
            const bool taken = t->tag() == "Enemy" || t->tag() == "x2";
            if (!box || !taken || t->name().find("latform") != std::string::npos) continue;
            const std::string where = "scene " + std::to_string(map.scene) + ": " + t->name();
            // A name of its own, to look for once it may be gone.
            t->copy(at, Quat{1, 0, 0, 0}).setName("Placed");
            // On the middle of the other's box.
            Object& coin =
                find("Templates/Coin").copy(at + box->center * t->localScale(), Quat{1, 0, 0, 0});
            frames(3);
            EXPECT_TRUE(test::copiesNamed(e().scene(), "Placed").empty()) << where;
            coin.destroy();
            frames(1);
        }
    }
}

// The islands: three island templates, lanes without bounds, no slide on a down swipe, and the
// cube's collider kept down to z -6.1, as the input script's moves show.
TEST_F(MapScenes, TheIslandsHaveNoLaneBoundsNoSlideAndALateColliderRule) {
    play(scenes::kIslands);
    const auto* islands =
        fieldOf<std::vector<Object*>>(*find("Spawner").components().front(), "icelands");
    ASSERT_TRUE(islands);
    EXPECT_EQ(islands->size(), 3u);
    InputScript script = InputScript::parse(R"(
        {"frame": 0, "key": "right"}
        {"frame": 2, "key": "right"}
        {"frame": 4, "pointer": "down", "x": 540, "y": 900}
        {"frame": 5, "pointer": "up", "x": 540, "y": 600}
        {"frame": 8, "move": "Player", "position": [-0.177, 0.5, -5]}
        {"frame": 10, "move": "Player", "position": [-0.177, 0.5, -6.2]})",
                                            "islands.jsonl");
    EventApplier apply(e());
    std::vector<bool> colliderOn;
    bool slid = false;
    for (int frame = 0; frame <= 11; ++frame) {
        for (const InputEvent& event : script.due(frame)) EXPECT_FALSE(apply.apply(event));
        frames(1);
        slid = slid || cube().get<Animator>()->getBool("down");
        colliderOn.push_back(cube().get<BoxCollider>()->enabled);
    }
    EXPECT_EQ(cube().get<MovePlayer>()->dx, 2) << "two lanes right of the middle";
    const auto& log = e().log().lines();
    EXPECT_NE(std::find(log.begin(), log.end(), "300"), log.end()) << "the down swipe was read";
    EXPECT_FALSE(slid) << "no slide on the islands";
    EXPECT_TRUE(colliderOn[9]) << "at z -5";
    EXPECT_FALSE(colliderOn[11]) << "at z -6.2";
}

// The numbers of the game's log from line `from` on: on the space map with no swipes, its gaps.
std::vector<double> numbersLogged(const std::vector<std::string>& log, std::size_t from = 0) {
    std::vector<double> out;
    for (std::size_t i = from; i < log.size(); ++i) {
        char* end = nullptr;
        const double value = std::strtod(log[i].c_str(), &end);
        if (end != log[i].c_str() && *end == '\0') out.push_back(value);
    }
    return out;
}

// The space gap shrinks by 0.045 s an obstacle from 2 s, logged each time, and the obstacles come
// that far apart; from the 27th on it stays at 0.785 s.
TEST_F(MapScenes, TheSpaceGapShrinksFrom2To0785WithEachStepLogged) {
    play(scenes::kSpace);
    const std::vector<Spawn> spawns = aMinuteOfSpawns();
    const std::vector<double> gaps = numbersLogged(e().log().lines());
    ASSERT_GE(gaps.size(), 40u);
    for (std::size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], std::max(2 - 0.045 * static_cast<double>(i + 1), 0.785), 1e-4)
            << "gap " << i;
    std::vector<double> placed;
    for (const Spawn& s : spawns)
        if (s.tag == "Enemy") placed.push_back(s.seconds);
    ASSERT_GE(placed.size(), 40u);
    // Each wait ends at the first frame end after its time.
    for (std::size_t i = 1; i < placed.size(); ++i) {
        const double gap = placed[i] - placed[i - 1];
        EXPECT_GE(gap, gaps[i - 1] - 1e-6) << "obstacle " << i;
        EXPECT_LT(gap, gaps[i - 1] + 1.0 / 60 + 1e-6) << "obstacle " << i;
    }
}

// Template 7 stands where it is or mirrored across x = 0, while the lanes are centred on -0.177:
// both placements leave a lane where the cube, 0.8 wide, passes it by.
TEST_F(MapScenes, TheSpaceMapsMirroredTemplateLeavesALaneOpenBothWays) {
    play(scenes::kSpace);
    const auto* enemies =
        fieldOf<std::vector<Object*>>(*find("Spawner").components().front(), "enemies");
    ASSERT_TRUE(enemies);
    ASSERT_GE(enemies->size(), 8u) << "template 7 comes into play";
    const Object& seven = *(*enemies)[7];
    const auto* box = seven.get<BoxCollider>();
    ASSERT_TRUE(box);
    const float half = box->size.x * seven.localScale().x / 2;
    const float offset = box->center.x * seven.localScale().x;
    for (const float side : {1.0f, -1.0f}) {
        const float centre = side * seven.position().x + offset;
        int open = 0;
        for (const float lane : {spawnerField("min"), spawnerField("mid"), spawnerField("max")})
            if (centre + half <= lane - 0.4f || centre - half >= lane + 0.4f) ++open;
        EXPECT_GE(open, 1) << "placed at x " << side * seven.position().x;
        EXPECT_LE(open, 2) << "placed at x " << side * seven.position().x << ": an obstacle";
    }
}

// A continue reloads the scene, and its spawner starts again from a gap of 2 s.
TEST_F(MapScenes, AContinueOnTheSpaceMapStartsTheGapAgainFrom2) {
    freshEngine();
    e().ads().useBackend(
        std::make_unique<ScriptedAds>(e().ads(), AdScript::forMode(AdsMode::Finish)));
    e().prefs().setInt("studied", 1);
    startScene(scenes::kSpace);
    // Twenty seconds with the cube out of play, then a crash into an asteroid.
    cube().setActive(false);
    frames(20 * 60);
    ASSERT_LT(numbersLogged(e().log().lines()).back(), 1.6) << "the gap has shrunk";
    cube().setActive(true);
    find("Templates/Asteroid").copy(cube().position() + Vec3{0, -0.3f, 0.3f}, Quat{1, 0, 0, 0});
    frames(3);
    ASSERT_TRUE(crashed());
    ASSERT_TRUE(shown("UI/ResumePanel"));
    cube().get<Triggers>()->resumeByAd();
    int frame = 0;
    while (e().scenes().history().size() < 2 && frame++ < 600) frames(1);
    ASSERT_EQ(e().scenes().history(), (std::vector<int>{scenes::kSpace, scenes::kSpace}));
    // The reloaded scene placed its first obstacle as it was created, at the end of that frame.
    EXPECT_NEAR(numbersLogged(e().log().lines()).back(), 1.955, 1e-4);
    const std::size_t reloaded = e().log().lines().size();
    frames(3 * 60);
    const std::vector<double> gaps = numbersLogged(e().log().lines(), reloaded);
    ASSERT_GE(gaps.size(), 1u);
    EXPECT_NEAR(gaps[0], 1.91, 1e-4) << "the reloaded scene's second obstacle";
}

}  // namespace
}  // namespace laneshift
