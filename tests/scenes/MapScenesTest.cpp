// The maps' real scenes: each includes the run kit with its own record key, spawns what its
// spawners promise over a minute, keeps the index rules of its scene, and ends a run with the
// record stored under its key.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/Maps.hpp"
#include "platform/Animator.hpp"
#include "platform/Text.hpp"
#include "run/MovePlayer.hpp"
#include "run/Triggers.hpp"
#include "support/TestScene.hpp"
#include "track/EnemyInst.hpp"

namespace laneshift {
namespace {

// One copy as it came onto the track: its template, where across, when.
struct Spawn {
    std::string name;
    float x;
    double seconds;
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
};

class MapScenes : public test::SceneTest {
protected:
    void play(int scene) { launch({{"studied", 1}}, scene); }
    Object& cube() { return find("Player"); }
    bool crashed() { return cube().get<Animator>()->getBool("die"); }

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
                if (!before.contains(child))
                    spawns.push_back({found->second, child->position().x, frame / 60.0});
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
    };
    return cases;
}

TEST_F(MapScenes, EachMapWearsTheKitWithItsKeyAndSpawnsItsMinute) {
    for (const MapCase& map : mapCases()) {
        const std::string where = "scene " + std::to_string(map.scene);
        play(map.scene);
        EXPECT_EQ(cube().get<MovePlayer>()->recordName, map.record) << where;
        EXPECT_EQ(cube().get<Triggers>()->recordName, map.record) << where;
        EXPECT_EQ(cube().get<MovePlayer>()->lenCube, 1) << where;
        const auto& inst = *find("Spawner").get<EnemyInst>();
        const std::vector<float> lanes{inst.min, inst.mid, inst.max};
        EXPECT_EQ(lanes, (std::vector<float>{inst.minCoin, inst.midCoin, inst.maxCoin})) << where;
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

TEST_F(MapScenes, ARunLeftAloneEndsWithTheRecordUnderTheMapsKeyOnTheHud) {
    for (const MapCase& map : mapCases()) {
        const std::string where = "scene " + std::to_string(map.scene);
        play(map.scene);
        int frame = 0;
        while (!find("UI/ResumePanel").activeSelf() && frame++ < 3600) frames(1);
        ASSERT_TRUE(shown("UI/ResumePanel")) << where << ": the continue offer";
        EXPECT_GT(pref(map.record), 0) << where;
        frames(1);
        EXPECT_EQ(find("UI/Hud/Hi").get<Text>()->text, "HI: " + std::to_string(pref(map.record)))
            << where;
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
    press("UI/ResumePanel/SkipButton");
    frames(120);
    EXPECT_EQ(Triggers::addCnt, ends + 1) << "one end of run";
    EXPECT_EQ(e().scenes().index(), scenes::kRoof) << "the map starts again";
}

}  // namespace
}  // namespace laneshift
