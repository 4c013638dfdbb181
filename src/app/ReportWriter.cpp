/*
 * Gathers what the engine holds at the moment of the call into one JSON object. state() starts
 * from the clock's keys, then adds a section per subject, some under a key of their own and some
 * merged into the top level. Behaviours and class-wide values are written through their class
 * tables, which are handed this writer, while engine components are looked up by type. Behaviours
 * and animators come from a walk of the active scene tree. Nothing is kept between calls.
 */
#include "app/ReportWriter.hpp"

#include <functional>

#include "platform/Animator.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/Light.hpp"
#include "platform/Material.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/RigidBody.hpp"
#include "platform/SoundSource.hpp"
#include "platform/Statics.hpp"
#include "platform/Text.hpp"
#include "platform/UiRect.hpp"

namespace laneshift {

namespace {

// The length is deduced from the argument, so a vector of three gives an array of three. Each
// number goes through floatJson to keep the report's one float format.
template <int N>
Json floats(const glm::vec<N, float, glm::defaultp>& value) {
    Json out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back(floatJson(value[i]));
    return out;
}

// The order is x, y, z and then w, spelled out by name so that it doesn't depend on how the type
// stores its parts.
Json floats(const Quat& q) {
    return Json::array({floatJson(q.x), floatJson(q.y), floatJson(q.z), floatJson(q.w)});
}

// Shared by addSources() and object(), so a sound source looks the same wherever it is reported.
Json source(const SoundSource& sound) { return {{"enabled", sound.enabled}, {"clip", sound.clip}}; }

// Visits every object active in the hierarchy below `parent`, parents first, in scene order.
void forEachActive(const Object& parent, const std::function<void(const Object&)>& visit) {
    // `parent` itself is not visited, so components on the scene's root object are not reported by
    // this walk. An inactive child is skipped together with everything below it, because the
    // recursion comes after the check.
    for (const Object* child = parent.firstChild(); child; child = child->nextSibling()) {
        if (!child->activeInHierarchy()) continue;
        visit(*child);
        forEachActive(*child, visit);
    }
}

// Every sound source on the object or below it, by the path of its object.
void addSources(const Object& object, Json& sources) {
    for (const auto& component : object.components())
        if (auto* sound = dynamic_cast<const SoundSource*>(component.get()))
            sources.emplace(object.path(), source(*sound));
    // Unlike forEachActive(), this goes into inactive children too, so a behaviour's entry also
    // lists sources on objects that are switched off.
    for (const Object* child = object.firstChild(); child; child = child->nextSibling())
        addSources(*child, sources);
}

// What the engine's own components on the object show beside a behaviour.
void addEngineParts(const Object& object, Json& out) {
    // A component the object lacks adds no key at all. A renderer without a material still gets
    // its "mesh" entry, with a null material.
    if (const auto* mesh = object.get<MeshRenderer>())
        out["mesh"] = {{"enabled", mesh->enabled},
                       {"material", mesh->material ? Json(mesh->material->name()) : Json()}};
    if (const auto* collider = object.get<BoxCollider>())
        out["collider"] = {{"enabled", collider->enabled}, {"isTrigger", collider->isTrigger}};
    if (const auto* body = object.get<RigidBody>())
        out["body"] = {{"useGravity", body->useGravity},
                       {"isKinematic", body->isKinematic},
                       {"velocity", floats(body->velocity())}};
    // Collected apart first, so that the "sources" key is left out when the object and its
    // descendants have none.
    Json sources = Json::object();
    addSources(object, sources);
    if (!sources.empty()) out["sources"] = std::move(sources);
}

// No material gives JSON null. Colours and numbers share one "properties" object and are told
// apart by their form, an array or a single number; a number with a colour's name would replace
// it.
Json material(const Material* material) {
    if (!material) return nullptr;
    Json properties = Json::object();
    for (const auto& [name, color] : material->colors()) properties[name] = floats(color);
    for (const auto& [name, number] : material->numbers()) properties[name] = floatJson(number);
    return {{"material", material->name()}, {"properties", std::move(properties)}};
}

}  // namespace

Json ReportWriter::state() {
    Json report = clock();
    report["prefs"] = engine_.prefs().all();
    report["sceneLoads"] = engine_.scenes().history();
    report["log"] = engine_.log().lines();
    report["warnings"] = engine_.log().warnings();
    report["statics"] = statics();
    report["behaviours"] = behaviours();
    report["animators"] = animators();
    report["render"] = render();
    // Left out when the scene's library is empty, so a reader must take a missing key as no
    // assets.
    if (!engine_.scene().assets().all().empty()) report["assets"] = assets();
    // update() puts playback()'s "sounds" and "particles" beside the other keys and overwrites a
    // key that is already there, so the names used by merged sections must stay distinct. The same
    // goes for advertising() below.
    report.update(playback());
    report["opened"] = engine_.storePage().opened();
    report.update(advertising());
    return report;
}

Json ReportWriter::clock() {
    const Time& time = engine_.time();
    // Turns the frame's number into a count: frame() at 0 is reported as 1 frame.
    return {{"frames", time.frame() + 1},
            {"gameTime", time.gameTime()},
            {"scene", engine_.scenes().index()},
            {"timeScale", floatJson(time.scale())},
            {"targetFrameRate", time.targetFrameRate()}};
}

// Writes a fixed set of values and never the object's behaviour fields. That keeps references
// finite: two behaviours that point at each other's objects each show a short entry instead of
// recursing without end.
Json ReportWriter::object(const Object* object) {
    if (!object) return nullptr;
    Json out = {{"path", object->path()},
                {"active", object->activeInHierarchy()},
                {"position", floats(object->position())}};
    if (const auto* text = object->get<Text>()) out["text"] = text->text;
    if (const auto* image = object->get<Image>()) {
        out["fill"] = floatJson(image->fillAmount);
        out["color"] = FieldCodec<Color32>::write(image->color, *this);
    }
    if (const auto* ui = object->get<UiRect>()) {
        const Rect rect = ui->rect();
        // The lower corner and then the size, not two corners: a rectangle from (10, 20) to (110,
        // 50) is written as [10, 20, 100, 30].
        out["rect"] = Json::array({floatJson(rect.min.x), floatJson(rect.min.y),
                                   floatJson(rect.size().x), floatJson(rect.size().y)});
    }
    if (const auto* sound = object->get<SoundSource>()) out["source"] = source(*sound);
    return out;
}

// The value's name alone is the key, so two entries of the table with one name would leave only
// the later.
Json ReportWriter::statics() {
    Json out = Json::object();
    for (const StaticInfo& value : allStatics()) out[value.name] = value.write(*this);
    return out;
}

// Makes one entry per behaviour, not per object: an object with two behaviours appears twice, with
// the same path. Components whose class isn't marked as a behaviour get no entry here.
Json ReportWriter::behaviours() {
    Json out = Json::array();
    forEachActive(engine_.scene().root(), [&](const Object& object) {
        for (const auto& component : object.components())
            if (component->info().behaviour) out.push_back(behaviour(*component));
    });
    return out;
}

// The scale is the object's local one, as its key doesn't say. The blueprint is null for an object
// that has none.
Json ReportWriter::behaviour(const Component& component) {
    const Object& object = component.object();
    const ObjectDesc* blueprint = object.blueprint();
    Json out = {{"type", component.info().name},
                {"object", object.path()},
                {"name", object.name()},
                {"tag", object.tag()},
                {"layer", object.layer()},
                {"position", floats(object.position())},
                {"rotation", floats(object.rotation())},
                {"scale", floats(object.localScale())},
                {"blueprint", blueprint ? Json(blueprint->path) : Json()}};
    addEngineParts(object, out);
    Json fields = Json::object();
    // Each field writes itself from the component. It is given this writer so that a reference to
    // an object can be written by object().
    for (const FieldInfo& field : component.info().fields)
        fields[field.name] = field.write(component, *this);
    out["fields"] = std::move(fields);
    return out;
}

Json ReportWriter::animators() {
    Json out = Json::object();
    forEachActive(engine_.scene().root(), [&](const Object& object) {
        for (const auto& component : object.components()) {
            const auto* animator = dynamic_cast<const Animator*>(component.get());
            if (!animator) continue;
            // Indexing creates the entry as null, and the first parameter turns it into an object.
            // An animator without parameters therefore still shows its path, with null.
            Json& parameters = out[object.path()];
            for (const std::string& name : animator->parameters)
                parameters[name] = animator->getBool(name);
        }
    });
    return out;
}

// describe() is merged after "type" and "name", so a key of the same name in it would replace
// them.
Json ReportWriter::assets() {
    Json out = Json::array();
    for (const AssetLibrary::Entry& entry : engine_.scene().assets().all()) {
        Json asset = {{"type", entry.type}, {"name", entry.asset->name()}};
        asset.update(entry.asset->describe());
        out.push_back(std::move(asset));
    }
    return out;
}

Json ReportWriter::render() {
    RenderSettings& settings = engine_.scene().render();
    // Stays null when the settings name no sun, so the "sun" key is present either way.
    Json sun = nullptr;
    if (const Light* light = settings.sun())
        sun = {{"path", light->object().path()},
               {"intensity", floatJson(light->intensity)},
               {"color", floats(light->color)},
               {"rotation", floats(light->object().rotation())},
               {"shadowStrength", floatJson(light->shadowStrength)}};
    return {{"sun", std::move(sun)},
            {"fog", settings.fog},
            {"fogDensity", floatJson(settings.fogDensity)},
            {"fogColor", floats(settings.fogColor)},
            {"sky", material(settings.sky)}};
}

// Keeps two lists: the advertisements shown, and the calls made to the services.
Json ReportWriter::advertising() {
    Advertising& ads = engine_.ads();
    Json shown = Json::array();
    for (const AdShown& ad : ads.shown())
        shown.push_back({{"frame", ad.frame},
                         {"service", ad.service},
                         {"kind", ad.kind},
                         {"placement", ad.placement}});
    Json calls = Json::array();
    for (const AdCall& call : ads.calls()) {
        Json entry = {{"frame", call.frame},
                      {"service", call.service},
                      {"op", call.op},
                      {"kind", call.kind},
                      {"unit", call.unit}};
        // These three keys appear only when the call has them. For "testMode", a missing key means
        // it was not given, which differs from false.
        if (!call.event.empty()) entry["event"] = call.event;
        if (!call.placement.empty()) entry["placement"] = call.placement;
        if (call.testMode) entry["testMode"] = *call.testMode;
        calls.push_back(std::move(entry));
    }
    return {{"ads", std::move(shown)}, {"adCalls", std::move(calls)}};
}

// Both arrays are written even when nothing has played, and they keep the order of the engine's
// own lists.
Json ReportWriter::playback() {
    Json sounds = Json::array();
    for (const SoundPlay& play : engine_.playback().sounds())
        sounds.push_back({{"frame", play.frame}, {"object", play.object}, {"clip", play.clip}});
    Json particles = Json::array();
    for (const ParticlePlay& play : engine_.playback().particles())
        particles.push_back({{"frame", play.frame}, {"object", play.object}});
    return {{"sounds", std::move(sounds)}, {"particles", std::move(particles)}};
}

}  // namespace laneshift
