// The Jurassic map's obstacle spawner and the islands map's spawner.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Each template has its own x, height and turn, so a copy left in place can be told from one moved
// to a lane.
const std::string kDinos = R"(
    {"name": "D0", "position": [10, 0.5, 0], "rotation": [0, 10, 0]},
    {"name": "D1", "position": [11, 0.75, 0], "rotation": [0, 20, 0]},
    {"name": "D2", "position": [12, 1, 0], "rotation": [0, 30, 0]},
    {"name": "D3", "position": [13, 1.25, 0], "rotation": [0, 40, 0]})";

// The first two templates go on a lane, unturned, at z 110; the later ones keep their place and
// rotation and are shifted by 100 in z. Running with two and with four templates shows that the
// split does not depend on the list's length. The spawner text sets no instPos, so its default
// applies.
TEST(DinoInst, PlacesLowTemplatesOnALaneBeyondInstPosAndOthersInPlace) {
    for (const int templates : {2, 4}) {
        std::string list = R"(["Templates/D0")";
        for (int i = 1; i < templates; ++i) list += ", \"Templates/D" + std::to_string(i) + "\"";
        Engine engine;
        auto& scene =
            test::loadText(engine, test::spawnerScene(R"({"type": "DinoInst", "enemies": )" + list +
                                                          R"(], "min": -2, "mid": 0, "max": 2})",
                                                      kDinos));
        // Three children are Templates, Spawner and one copy.
        EXPECT_EQ(scene.root().childCount(), 3u) << "the first obstacle at creation, no fill";
        test::runFrames(engine, 60 * 600);
        std::map<std::string, int> seen;
        for (Object* o = scene.root().firstChild(); o; o = o->nextSibling()) {
            if (o->name() == "Templates" || o->name() == "Spawner") continue;
            ++seen[o->name()];
            const Object& original = *scene.find("Templates/" + o->name());
            const Vec3 at = o->position();
            if (o->name() == "D0" || o->name() == "D1") {
                EXPECT_TRUE(at.x == -2 || at.x == 0 || at.x == 2) << o->name() << " at " << at.x;
                EXPECT_EQ(at.z, 110);
                EXPECT_EQ(o->rotation(), Quat(1, 0, 0, 0));
            } else {
                EXPECT_EQ(at, original.position() + Vec3(0, 0, 100)) << o->name();
                EXPECT_EQ(o->rotation(), original.rotation()) << o->name();
            }
            EXPECT_EQ(at.y, original.position().y) << o->name();
        }
        // 600 s at one obstacle every 2 s gives 300, plus the one made at creation; the other 2
        // are Templates and Spawner.
        EXPECT_EQ(scene.root().childCount(), 2u + 301u) << "one every 2 s";
        if (templates == 4) {
            EXPECT_GT(seen["D0"], seen["D1"]);
            EXPECT_GT(seen["D1"], seen["D2"]);
            EXPECT_GT(seen["D2"], seen["D3"]);
        }
    }
}

// Builds the list from the first `islands` templates, I0 up to I2, so the argument must not exceed
// 3. `plates` is raw JSON.
std::string islandsScene(int islands, const std::string& plates) {
    std::string list = "[";
    for (int i = 0; i < islands; ++i)
        list += (i ? ", " : "") + ("\"Templates/I" + std::to_string(i) + "\"");
    return test::spawnerScene(
        R"({"type": "Iceland", "icelands": )" + list + R"(], "plates": )" + plates + "}",
        R"({"name": "I0", "position": [1, 0, 5], "rotation": [0, 10, 0]},
                                 {"name": "I1", "position": [2, 0, 10]},
                                 {"name": "I2", "position": [3, 0, 15]},
                                 {"name": "P0", "position": [4, 0.5, 33], "rotation": [0, 50, 0]})");
}

// Records the name and time of 1800 placements, then checks the share of plates, the wait after
// each placement and where the copies stand.
TEST(Iceland, WithThreeIslandTemplatesAboutOneStepInSixPlacesAPlate) {
    struct Case {
        int islands;
        double plateShare;
    };
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 1.0 / 6}}) {
        Engine engine;
        // No plate template is needed where plates never come up.
        auto& scene = test::loadText(
            engine, islandsScene(c.islands, c.islands < 3 ? "[]" : R"(["Templates/P0"])"));
        struct Placed {
            std::string name;
            double at;
        };
        std::vector<Placed> placed;
        // Child 1 is the Spawner, and copies are appended after it. Moving `last` along collects
        // each copy once; this relies on the copies staying in the scene.
        Object* last = scene.root().child(1);
        auto collect = [&] {
            for (Object* o = last->nextSibling(); o; o = o->nextSibling()) {
                placed.push_back({o->name(), engine.time().gameTime()});
                last = o;
            }
        };
        // Called before any frame runs, so a copy made at creation is recorded at its true time.
        collect();
        while (placed.size() < 1800) {
            test::runFrames(engine, 1, 10);
            collect();
        }
        int plates = 0;
        for (std::size_t i = 0; i + 1 < placed.size(); ++i) {
            const bool plate = placed[i].name == "P0";
            plates += plate;
            // The wait depends on what was just placed: 1 s after a plate, 2.4 s after an island.
            // At 10 frames a second these are 10 and 24 whole frames, so the tolerance can be
            // tiny.
            EXPECT_NEAR(placed[i + 1].at - placed[i].at, plate ? 1.0 : 2.4, 1e-9) << "step " << i;
        }
        EXPECT_NEAR(plates / 1800.0, c.plateShare, 0.03) << c.islands << " island templates";
        EXPECT_TRUE(engine.log().warnings().empty());
        for (Object* o = scene.root().child(2); o; o = o->nextSibling()) {
            const Object& original = *scene.find("Templates/" + o->name());
            // Islands are shifted by 140 from their own z, so I0 goes from 5 to 145. A plate is
            // put at z 140 itself, whatever its template's z, here 33.
            const Vec3 shift = o->name() == "P0" ? Vec3(0, 0, 140 - 33) : Vec3(0, 0, 140);
            ASSERT_EQ(o->position(), original.position() + shift) << o->name();
            ASSERT_EQ(o->rotation(), original.rotation()) << o->name();
        }
    }
}

// An island step takes 2.4 s, so 120 s hold about 50 steps, and with one in six placing a plate
// the missing template is all but sure to be needed.
TEST(Iceland, StopsWithAWarningWhenAPlateIsDueAndThereIsNone) {
    Engine engine;
    engine.log().setQuietWarnings(true);
    auto& scene = test::loadText(engine, islandsScene(3, "[]"));
    test::runFrames(engine, 60 * 120);
    EXPECT_EQ(engine.log().warnings(),
              std::vector<std::string>{"[track] Spawner Iceland.plates[0]: no template to "
                                       "copy; game stops"});
    // The count is taken after the stop and must not change in another minute, which shows that
    // the routine has ended and places no more islands either.
    const std::size_t copies = scene.root().childCount();
    test::runFrames(engine, 60 * 60);
    EXPECT_EQ(scene.root().childCount(), copies);
}

}  // namespace
}  // namespace laneshift
