// Scene files: checked parsing with errors that name the file, the JSON path and what was
// expected; includes; loads by build index.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/SceneBuilder.hpp"
#include "platform/SceneParser.hpp"
#include "platform/Statics.hpp"

namespace laneshift {
namespace {

namespace fs = std::filesystem;

// Checks scenes read from files: parsing and building with their error texts, includes with
// overrides, and loads by index at run time. The SceneFiles fixture writes small files into a
// folder, parses them into a description and builds a scene from it, with a thrown SceneError
// turned into text. SceneLoads adds an engine whose catalogue maps indexes to such files; there a
// load is requested, takes effect as frames run, and a failure becomes a log warning while the old
// scene stays. Holder offers the kinds of field a file can fill, and Requester asks for a load
// from inside a frame.
class Holder : public Component {
public:
    int count = 0;
    float speed = 1;
    // Not among the optional fields, so a file must give a path or an explicit null; leaving it
    // out is an error.
    Object* target = nullptr;
    // The file gives an object path here too, but the field receives the Holder on that object, so
    // an object without one is an error.
    Holder* peer = nullptr;
    std::vector<Object*> list;
    static int carried;
    // Not listed in FIELDS, so it is not a field that files set; it records calls of poke.
    std::vector<std::string> calls;
    FIELDS(Holder, count, speed, target, peer, list)
    OPTIONAL_FIELDS(peer, list)
    METHODS(Holder, poke)
    void poke() { calls.push_back("poke"); }
};
int Holder::carried = 0;
STATICS(Holder, carried)

// A folder of scene files for one test, removed afterwards.
// Asks for a load in its first frame and counts the frames its scene ran.
class Requester : public Component {
public:
    int index = 1;
    bool async = false;
    // Shared by the class, so the count can still be read after the scene that held the component
    // is gone. A test must set it to 0 before it expects a new request.
    static int frames;
    FIELDS(Requester, index, async)
    void onFrame() override {
        // The old value is compared, so the request is made in the first frame alone, while later
        // frames in the same scene only add to the count.
        if (frames++ == 0)
            async ? engine().scenes().loadAsync(index) : engine().scenes().load(index);
    }
};
int Requester::frames = 0;

// Gives each test its own folder of scene files, made in SetUp and removed in TearDown.
class SceneFiles : public ::testing::Test {
protected:
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    fs::path dir = fs::temp_directory_path() /
                   ("laneshift-scenes-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir / "scenes"); }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        // Opening replaces earlier contents, and the temporary stream closes at the end of the
        // statement, so the text is written out before a parser reads the file.
        std::ofstream(dir / "scenes" / name) << text;
    }
    // Parses and builds inside one try, so a mistake found at either stage comes back as text. A
    // file without mistakes gives an empty string.
    std::string errorOf(const std::string& name) {
        Engine engine;
        SceneParser parser({dir / "scenes"});
        try {
            SceneBuilder::build(engine, std::make_shared<SceneDesc>(parser.parseFile(name)));
        } catch (const SceneError& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(SceneFiles, EveryMistakeNamesTheFileThePathAndWhatWasExpected) {
    struct Case {
        std::string text;
        // The start of the expected error; the text may go on after it.
        std::string message;
    };
    // A valid object whose target is its own path under A, so the case that uses it has just the
    // one mistake, in its pointer binding.
    const std::string ok = R"({"name": "T", "components": [{"type": "Holder", "target": "A/T"}]})";
    // Paths are JSON pointers, so a slash inside a key is written ~1: the key "Kit/Arm" becomes
    // Kit~1Arm. A mistake inside an included file names that file, while one in "set" or "add"
    // names the file that holds the include. The number cases differ in size: 1e400 is too large
    // even for a double, 1e39 fits a double but not a float (largest about 3.4e38), and
    // 18446744073709551615 is 2^64 - 1, far above 32 bits. Column 16 of the malformed text is its
    // second comma.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Holdr"}]}]})",
         "scene s.json /objects/0/components/0/type: a known component type, not \"Holdr\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": null, "cuont": 1}]}]})",
         "scene s.json /objects/0/components/0/cuont: a field of Holder, not \"cuont\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": null, "count": "3"}]}]})",
         "scene s.json /objects/0/components/0/count: expected a 32-bit integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": null, "speed": true}]}]})",
         "scene s.json /objects/0/components/0/speed: expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "A/Nope"}]}]})",
         "scene s.json /objects/0/components/0/target: a reference to A/Nope: no object at "
         "\"A/Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": null, "list": ["A", 4]}]}]})",
         "scene s.json /objects/0/components/0/list/1: expected an object path or null"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": null, "peer": "B"}]},
                         {"name": "B"}]})",
         "scene s.json /objects/0/components/0/peer: a reference to B: the object has no Holder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder"}]}]})",
         "scene s.json /objects/0/components/0: the reference \"target\" of Holder (a path, or "
         "null)"},
        {R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
         "scene s.json /objects/0/postion: a known object key"},
        {R"({"objects": [{"name": "A", "position": [0, 0]}]})",
         "scene s.json /objects/0/position: expected an array of 3 numbers"},
        {R"({"objects": [{"include": "missing.json"}]})",
         "scene s.json /objects/0: an existing file, but \"missing.json\" was not found"},
        {R"({"objects": [{"include": "../../etc/passwd"}]})",
         "scene s.json /objects/0: a file name that stays inside the scene folders"},
        {R"({"objects": [{"include": "loop.json"}]})",
         "scene loop.json /objects/0: an include that does not include itself: loop.json"},
        {R"({"objects": [{"include": "piece.json"}]})",
         "scene piece.json /objects/0/components/0/count: expected a 32-bit integer"},
        {R"({"objects": [
            {"name": "A", "children": [)" +
             ok + R"(]}], "pointerRelease": {"object": "A", "method": "move"}})",
         "scene s.json /pointerRelease: a component of A with the method \"move\""},
        {"{\"objects\": [\n  {\"name\": \"A\",,}]}",
         "scene s.json /: malformed JSON at line 2, column 16"},
        {R"({"objects": [{"include": "kit.json", "set": {"Kit/Holder.count": 2}, "sett": {}}]})",
         "scene s.json /objects/0/sett: a key of an include (include, set, add), not \"sett\""},
        {R"({"objects": [{"include": "kit.json", "add": {"Kit/Arm": []}}]})",
         "scene s.json /objects/0/add/Kit~1Arm: an object of the included file, but there is "
         "none at \"Kit/Arm\""},
        {R"({"objects": [{"include": "kit.json", "add": {"Kit/Hand": [{"type": "Holdr"}]}}]})",
         "scene s.json /objects/0/add/Kit~1Hand/0/type: a known component type"},
        {R"({"objects": [{"include": "kit.json", "set": {"Kit/Holder": 2}}]})",
         "scene s.json /objects/0/set/Kit~1Holder: a key \"Object/Path/Component.field\""},
        {R"({"objects": [{"include": "kit.json", "set": {"Kit/Arm/Holder.count": 2}}]})",
         "scene s.json /objects/0/set/Kit~1Arm~1Holder.count: an object of the included file, "
         "but there is none at \"Kit/Arm\""},
        {R"({"objects": [{"include": "kit.json", "set": {"Kit/Hand/Light.intensity": 2}}]})",
         "scene s.json /objects/0/set/Kit~1Hand~1Light.intensity: one Light on Kit/Hand"},
        {R"({"objects": [{"include": "kit.json", "set": {"Kit/Holder.cuont": 2}}]})",
         "scene s.json /objects/0/set/Kit~1Holder.cuont: a field of Holder, not \"cuont\""},
        {R"({"objects": [{"include": "kit.json", "set": {"Kit/Holder.count": 2.5}}]})",
         "scene s.json /objects/0/set/Kit~1Holder.count: expected a 32-bit integer"},
        {R"({"objects": [{"include": "kit.json", "set": {"Kit/Holder.target": "Kit/Nope"}}]})",
         "scene s.json /objects/0/set/Kit~1Holder.target: a reference to Kit/Nope: no object"},
        {R"({"pointerRelease": {"object": "Kit", "method": "poke"},
            "objects": [{"include": "kit.json"}]})",
         "scene kit.json /pointerRelease: one pointer release binding, but there is one in "
         "s.json /pointerRelease"},
        {R"({"objects": [{"include": "lit.json"}]})",
         "scene lit.json /render: the render settings in the scene file, not in a piece"},
        {R"({"name": 5, "objects": []})", "scene s.json /name: expected a string"},
        {R"({"objects": [], "pointerRelase": {"object": "A", "method": "move"}})",
         "scene s.json /pointerRelase: a known scene key"},
        {R"({"objects": [{"include": "odd.json"}]})", "scene odd.json /rendr: a known scene key"},
        {R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})",
         "scene s.json /objects/0/position/1: a number within range, but number overflow"},
        {R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
         "scene s.json /objects/0/position: expected an array of 3 numbers within float range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": null, "speed": -1e39}]}]})",
         "scene s.json /objects/0/components/0/speed: expected a number within float range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": null, "count": 18446744073709551615}]}]})",
         "scene s.json /objects/0/components/0/count: expected a 32-bit integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": ""}]}]})",
         "scene s.json /objects/0/components/0/target: expected an object path or null, not \"\" "
         "(the scene root)"},
        {R"({"objects": [{"include": ")" + std::string(5000, 'x') + R"("}]})",
         "scene s.json /objects/0: a readable file, but \"xxx"},
    };
    // Valid by itself, so a case that includes it fails through its own text. Hand has no
    // components, which the Light case relies on, and the pointer binding clashes with a second
    // one in s.json.
    write("kit.json", R"({"pointerRelease": {"object": "Kit", "method": "poke"},
        "objects": [{"name": "Kit", "components": [{"type": "Holder", "target": null}],
                     "children": [{"name": "Hand"}]}]})");
    // The key "render" is known, but is refused here because the file is included as a piece.
    write("lit.json", R"({"render": {}, "objects": []})");
    write("odd.json", R"({"rendr": {}, "objects": []})");
    // Includes itself, so following the include without a check would have no end.
    write("loop.json", R"({"objects": [{"include": "loop.json"}]})");
    // The count 1.5 is a number but not an integer, and the error has to give its path within this
    // file, not the place of the include.
    write(
        "piece.json",
        R"({"objects": [{"name": "P", "components": [{"type": "Holder", "target": null, "count": 1.5}]}]})");
    for (const Case& c : cases) {
        write("s.json", c.text);
        const std::string error = errorOf("s.json");
        // rfind with position 0 can match only at the start, so 0 means that the error begins with
        // the message. An empty error gives npos and fails as well.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error << "\nfor: " << c.text;
    }
}

TEST_F(SceneFiles, NestingDeeperThanTheLimitIsAMistakeWhereverItIs) {
    // Repeats `open` 5000 times, then `inner`, then `close` 5000 times, so the text is well-formed
    // and its depth is the one mistake, apart from the key "deep" below.
    const auto nested = [](const std::string& open, const std::string& inner,
                           const std::string& close) {
        std::string text;
        for (int i = 0; i < 5000; ++i) text += open;
        text += inner;
        for (int i = 0; i < 5000; ++i) text += close;
        return text;
    };
    struct Case {
        std::string text;
        std::string path;  // where the error is said to be, at least
    };
    // Nests through child objects, through arrays in a field and through a key the scene does not
    // know. In the last case the depth is still what gets reported, not the unknown key.
    const Case cases[] = {
        {R"({"objects": [)" + nested(R"({"name": "A", "children": [)", "", "]}") + "]}",
         "/objects/0/children/0/children/0"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": null, "list": )" +
             nested("[", "", "]") + "}]}]}",
         "/objects/0/components/0/list/0/0"},
        {R"({"objects": [], "deep": )" + nested(R"({"k": )", "1", "}") + "}", "/deep/k/k"},
    };
    for (const Case& c : cases) {
        write("s.json", c.text);
        const std::string error = errorOf("s.json");
        // Only the start of the path is compared, because the full one runs on for as many levels
        // as the limit allows. The output is cut to 200 characters for the same reason.
        EXPECT_EQ(error.rfind("scene s.json " + c.path, 0), 0u) << error.substr(0, 200);
        EXPECT_NE(error.find(": nesting no deeper than 64 levels"), std::string::npos)
            << error.substr(0, 200);
    }
}

TEST_F(SceneFiles, IncludesInsertTheirObjectsWhereTheyStand) {
    write("hud.json", R"({"objects": [{"name": "Score"}, {"name": "Record"}]})");
    write("s.json", R"(// comments are allowed
        {"objects": [{"name": "UI", "children": [{"name": "Top"}, {"include": "hud.json"}]},
                     {"name": "Cube", "components": [{"type": "Holder", "target": "UI/Record"}]}]})");
    Engine engine;
    SceneParser parser({dir / "scenes"});
    auto scene =
        SceneBuilder::build(engine, std::make_shared<SceneDesc>(parser.parseFile("s.json")));
    const Object* ui = scene->find("UI");
    ASSERT_NE(ui, nullptr);
    // The include entry is replaced by the two objects of hud.json, giving Top, Score and Record,
    // so Record is child 2.
    EXPECT_EQ(ui->childCount(), 3u);
    EXPECT_EQ(ui->child(2)->name(), "Record");
    // The path leads to an object from another file, so references are looked up in the combined
    // scene and not in the file that holds them.
    EXPECT_EQ(scene->find("Cube")->get<Holder>()->target, scene->find("UI/Record"));
}

TEST_F(SceneFiles, AKitsSetOverridesFieldsOfItsObjectsAndItCarriesTheBindings) {
    // The binding names UI/Kit, the path the object has once the kit is included under UI, and not
    // its path within this file.
    write("kit.json", R"({"pointerRelease": {"object": "UI/Kit", "method": "poke"},
        "objects": [{"name": "Kit", "components": [
                       {"type": "Holder", "target": null, "count": 1, "speed": 3}]},
                    {"include": "hud.json"}]})");
    write("hud.json", R"({"objects": [{"name": "Score"}]})");
    // A key of "set" is the object's path in the whole scene, then the component and the field:
    // "UI/Kit/Holder.count" is the count of the Holder on UI/Kit. UI/Score comes from a file that
    // the kit itself includes, and can still be referred to and given a component.
    write("s.json", R"({"objects": [
        {"name": "Map"},
        {"name": "UI", "children": [{"include": "kit.json",
            "set": {"UI/Kit/Holder.count": 7, "UI/Kit/Holder.target": "Map",
                    "UI/Kit/Holder.list": ["UI/Score"]},
            "add": {"UI/Score": [{"type": "Holder", "target": "Map", "count": 4}]}}]}]})");
    Engine engine;
    SceneParser parser({dir / "scenes"});
    engine.setScene(
        SceneBuilder::build(engine, std::make_shared<SceneDesc>(parser.parseFile("s.json"))));
    Scene& scene = engine.scene();
    const Holder* holder = scene.find("UI/Kit")->get<Holder>();
    EXPECT_EQ(holder->count, 7);
    EXPECT_EQ(holder->speed, 3) << "a field the set leaves out keeps the kit's value";
    EXPECT_EQ(holder->target, scene.find("Map"));
    EXPECT_EQ(holder->list, std::vector<Object*>{scene.find("UI/Score")});
    ASSERT_NE(scene.find("UI/Score")->get<Holder>(), nullptr) << "the component the kit adds";
    EXPECT_EQ(scene.find("UI/Score")->get<Holder>()->count, 4);
    // A frame runs before the press, and press and release are then handled in separate frames,
    // after which poke must have been called exactly once.
    engine.frame(1.0 / 60);
    engine.input().pointerDown({10, 10});
    engine.frame(1.0 / 60);
    engine.input().pointerUp({10, 10});
    engine.frame(1.0 / 60);
    EXPECT_EQ(holder->calls, std::vector<std::string>{"poke"}) << "the kit's pointer release";
}

class SceneLoads : public SceneFiles {
protected:
    Engine engine;
    // The base SetUp has to come first, because it makes the folder these files are written to.
    // Index 3 names gone.json, which is left unwritten so that loading it fails; map.json and
    // twin.json are written by the test that loads them. Starting index 0 makes a.json the current
    // scene and the first entry of the history.
    void SetUp() override {
        SceneFiles::SetUp();
        write("a.json", R"({"objects": [{"name": "InA"}]})");
        write("sync.json",
              R"({"objects": [{"name": "InA", "components": [{"type": "Requester"}]}]})");
        write(
            "async.json",
            R"({"objects": [{"name": "InA", "components": [{"type": "Requester", "async": true}]}]})");
        write("b.json", R"({"objects": [{"name": "InB"}]})");
        write("broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
        write("name.json", R"({"name": 5, "objects": []})");
        write("huge.json", R"({"objects": [{"name": "X", "position": [1e400, 0, 0]}]})");
        write("catalogue.json",
              R"({"0": "a.json", "1": "b.json", "2": "broken.json", "3": "gone.json",
                  "4": "sync.json", "5": "async.json", "6": "name.json", "7": "huge.json",
                  "8": "map.json", "9": "twin.json"})");
        engine.useCatalogue(Catalogue::read(dir / "scenes" / "catalogue.json"), dir / "assets");
        engine.scenes().start(0);
    }
    // InB comes from b.json alone, so finding it shows that this file was loaded, directly or
    // through an include.
    bool inB() { return engine.scene().find("InB") != nullptr; }
};

TEST_F(SceneLoads, ALoadSwapsAtTheFrameEndAndAnAsynchronousOneAFrameLater) {
    struct Case {
        int scene;
        int framesInOldScene;
    };
    for (const Case c : {Case{4, 1}, Case{5, 2}}) {
        // Starts the scene whose Requester will ask for index 1, the scene with InB.
        engine.scenes().start(c.scene);
        // Without this the second case would begin at a count above 0, its Requester would make no
        // request, and the loop below would not end.
        Requester::frames = 0;
        // Differs from the initial 0, so a load that set class-wide values back would be noticed.
        Holder::carried = 5;
        while (!inB()) engine.frame(1.0 / 60);
        // The plain load leaves one frame in the old scene. The asynchronous one leaves two: the
        // frame that asks, and one more before the swap.
        EXPECT_EQ(Requester::frames, c.framesInOldScene) << "scene " << c.scene;
        EXPECT_EQ(engine.scenes().index(), 1);
        EXPECT_EQ(Holder::carried, 5) << "class-wide values outlive the load";
    }
    // The 0 is from SetUp; each case then adds the scene it starts and the scene 1 that was
    // requested.
    EXPECT_EQ(engine.scenes().history(), (std::vector<int>{0, 4, 1, 5, 1}));
}

TEST_F(SceneLoads, TextUnderAnIndexLoadsAndReloadsLikeAFile) {
    // Index 7 stands for huge.json in the catalogue, which cannot be loaded, so finding InText
    // proves that the text took its place.
    engine.scenes().putText(7, R"({"objects": [{"name": "InText"}, {"include": "b.json"}]})");
    // The second pass loads index 7 while it is already the current scene, and the history gains
    // an entry for that as well.
    for (int load = 0; load < 2; ++load) {
        engine.scenes().load(7);
        engine.frame(1.0 / 60);
        EXPECT_NE(engine.scene().find("InText"), nullptr);
        EXPECT_TRUE(inB()) << "its includes resolve as a file's";
    }
    EXPECT_EQ(engine.scenes().history(), (std::vector<int>{0, 7, 7}));
}

TEST_F(SceneLoads, EveryLoadReadsItsFilesAgainAndOnlyTheSameBytesReuseADescription) {
    struct Step {
        std::string file;  // written before the load ("" for none)
        std::string text;
        std::string found;    // an object the scene then holds
        std::string warning;  // what the load's warning says, or "" for none
        bool reused;          // the last good load's description taken again
    };
    const std::string map =
        R"({"objects": [{"name": "Map", "children": [{"include": "p.json"}]}]})";
    const std::string piece = R"({"objects": [{"name": "Old"}]})";
    // The steps build on each other, since a file keeps its text until a later step writes it.
    // Going back to older text is a fresh read if another good load came between: the fourth step
    // restores p.json, but the last good load had "New". After a failed load it is a reuse: the
    // eighth step restores the bytes of the sixth, which was the last good one.
    const Step steps[] = {
        {"map.json", map, "Map/Old", "", false},
        {"", "", "Map/Old", "", true},
        {"p.json", R"({"objects": [{"name": "New"}]})", "Map/New", "", false},
        {"p.json", piece, "Map/Old", "", false},
        {"map.json", R"({"objects": [{"name": "Mop", "children": [{"include": "p.json"}]}]})",
         "Mop/Old", "", false},
        {"map.json", map, "Map/Old", "", false},
        {"p.json", R"({"objects": [{"name": "Old", "position": [0, 0]}]})", "Map/Old",
         "scene p.json /objects/0/position: expected an array", false},
        {"p.json", piece, "Map/Old", "", true},
        {"", "", "Map/Old", "", true},
        {"map.json", R"({"objects": [{"name": "Map",, "children": []}]})", "Map/Old",
         "scene map.json /: malformed JSON at line 1", false},
        {"map.json", map, "Map/Old", "", true},
    };
    write("twin.json", map);
    write("p.json", piece);
    for (const bool async : {false, true}) {
        // Both passes begin from scene 0 with no description remembered, so their first step
        // counts as a fresh read.
        engine.scenes().start(0);
        const SceneDesc* last = nullptr;
        for (const Step& step : steps) {
            if (!step.file.empty()) write(step.file, step.text);
            const std::size_t warnings = engine.log().warnings().size();
            async ? engine.scenes().loadAsync(8) : engine.scenes().load(8);
            // Two frames cover the asynchronous load, which swaps one frame later than the plain
            // one.
            engine.frame(1.0 / 60);
            engine.frame(1.0 / 60);
            const std::string at = step.file + " " + step.text;
            EXPECT_NE(engine.scene().find(step.found), nullptr) << at;
            const auto& said = engine.log().warnings();
            if (step.warning.empty()) {
                EXPECT_EQ(said.size(), warnings) << at;
                // The same address means the description was taken again; a description that was
                // read anew is another object.
                EXPECT_EQ(engine.scene().description() == last, step.reused) << at;
                // Updated after good loads only, so a step that follows a failed load is compared
                // with the last one that worked.
                last = engine.scene().description();
            } else {
                ASSERT_EQ(said.size(), warnings + 1) << at;
                EXPECT_NE(said.back().find(step.warning), std::string::npos) << said.back();
            }
        }
        // twin.json holds the same bytes as map.json and includes the same piece, so only the file
        // name tells the two apart.
        engine.scenes().load(9);
        engine.frame(1.0 / 60);
        EXPECT_EQ(engine.scene().description()->name, "twin.json")
            << "the same bytes under another name are another scene";
    }
}

TEST_F(SceneLoads, ABrokenOrMissingFileAtRunTimeWarnsAndKeepsTheScene) {
    struct Case {
        int index;
        std::string place;
    };
    // The place is given in full. A file that does not exist is reported at "/", the top of the
    // document, and an overflowing number at its own element of the array.
    const Case cases[] = {
        {2, "broken.json /objects/0/components/0/type"},
        {3, "gone.json /"},
        {6, "name.json /name"},
        {7, "huge.json /objects/0/position/0"},
    };
    for (const bool async : {false, true}) {
        for (const Case& c : cases) {
            // The log keeps earlier warnings, so each case measures its own growth, which must be
            // exactly one.
            const std::size_t before = engine.log().warnings().size();
            async ? engine.scenes().loadAsync(c.index) : engine.scenes().load(c.index);
            engine.frame(1.0 / 60);
            engine.frame(1.0 / 60);
            EXPECT_NE(engine.scene().find("InA"), nullptr);
            // The index stays with the scene that is kept and does not move to the one that
            // failed.
            EXPECT_EQ(engine.scenes().index(), 0);
            ASSERT_EQ(engine.log().warnings().size(), before + 1) << c.index;
            const std::string& warning = engine.log().warnings().back();
            // The closing ": " makes sure the path ends there and is not just the start of a
            // longer one.
            EXPECT_NE(warning.find("scene " + c.place + ": "), std::string::npos) << warning;
            EXPECT_NE(warning.find("; the current scene stays"), std::string::npos) << warning;
        }
    }
}

}  // namespace
}  // namespace laneshift
