/*
 * Parses and builds scene files one at a time, prints a line for each and turns the outcomes into
 * an exit status. The files come from the arguments or, when none are given, from the catalogue;
 * both routes send every file through the same check and report. An error becomes that file's
 * line, so the rest are still checked. A catalogue that cannot be read ends the check after one
 * line.
 */
#include "app/SceneCheck.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/DataFolder.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneBuilder.hpp"

namespace laneshift {

namespace {

// "ok", or what is wrong with the file.
std::string check(const SceneParser& parser, const std::string& name) {
    try {
        auto desc = std::make_shared<const SceneDesc>(parser.parseFile(name));
        // A scratch engine per file: building runs no hook, and nothing leaks into the next.
        Engine scratch;
        SceneBuilder::build(scratch, desc);
        return "ok";
    } catch (const SceneError& error) {
        return error.what();
    } catch (const std::exception& error) {
        // Not a mistake the parser knows: still said against the file.
        return SceneError({name, ""}, error.what()).what();
    }
}

bool report(const std::string& shown, const std::string& outcome) {
    std::printf("%s: %s\n", shown.c_str(), outcome.c_str());
    return outcome == "ok";
}

// Two indices may name the same file; it is then checked and printed once, at its first index.
int checkCatalogue(const std::filesystem::path& catalogueFile) {
    Catalogue catalogue;
    try {
        catalogue = Catalogue::read(catalogueFile);
    } catch (const SceneError& error) {
        report(catalogueFile.filename().string(), error.what());
        return 1;
    }
    const SceneParser parser({catalogue.folder, dataFolder() / "assets"});
    std::vector<std::string> seen;
    bool allOk = true;
    for (const auto& [index, file] : catalogue.files) {
        if (std::find(seen.begin(), seen.end(), file) != seen.end()) continue;
        seen.push_back(file);
        // The check stands left of &&, so it runs even after a failure; the other way round, the
        // first bad file would silence the rest.
        allOk = report(file, check(parser, file)) && allOk;
    }
    return allOk ? 0 : 1;
}

}  // namespace

int checkScenes(const std::vector<std::string>& files, const std::filesystem::path& catalogue) {
    if (files.empty()) return checkCatalogue(catalogue);
    bool allOk = true;
    for (const std::string& file : files) {
        // Made absolute so that a bare file name still has a parent folder to give the parser.
        const std::filesystem::path path = std::filesystem::absolute(file);
        const SceneParser parser({path.parent_path(), dataFolder() / "assets"});
        allOk = report(file, check(parser, path.filename().string())) && allOk;
    }
    return allOk ? 0 : 1;
}

}  // namespace laneshift
