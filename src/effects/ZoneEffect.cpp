#include "effects/ZoneEffect.hpp"

#include "platform/Engine.hpp"
#include "platform/Object.hpp"

namespace laneshift {

void ZoneEffect::onCreate() {
    saveScene();
    if (AlternateLight) AlternateLight->object().setActive(false);
    if (Light* sun = sceneLight()) sun->object().setActive(true);
    RenderSettings& render = object().scene().render();
    fogDensity_ = render.fogDensity;
    fogColor_ = render.fogColor;
    defaultSky_ = render.sky;
    installWorkingSky();
    warnOfMissingPieces();
}

void ZoneEffect::saveScene() {
    Light* sun = object().scene().render().sun();
    if (!sun) return;
    sceneLight_ = sun->handle();
    const LightValues saved = valuesOf(*sun);
    sceneLightIntensity_ = saved.intensity;
    sceneLightColor_ = saved.color;
    sceneLightRotate_ = saved.rotation;
    sceneLightShadow_ = saved.shadow;
}

// A working copy of the scene's sky, so that the scene's own material is never changed.
void ZoneEffect::installWorkingSky() {
    if (!defaultSky_) return;
    Scene& scene = object().scene();
    tempSky_ = &scene.materials().create("sky/procedural");
    scene.render().sky = tempSky_;
    tempSky_->lerp(*tempSky_, *defaultSky_, 1);
}

void ZoneEffect::warnOfMissingPieces() {
    const bool noSun = !sceneLight(), noSky = !defaultSky_;
    if (!noSun && !noSky) return;
    const std::string missing = noSun && noSky ? "no sun light and no sky material"
                                : noSun        ? "no sun light"
                                               : "no sky material";
    engine().log().warn("scene", object().path() + ": ZoneEffect in a scene with " + missing +
                                     "; it drives only what the scene has");
}

void ZoneEffect::onTriggerEnter(Object& other) {
    if (!inLayer(other)) return;
    StopAllTransitions();
    if (UseLight && AlternateLight) start(AltLightTrans());
    if (UseFog) start(AltFogTrans());
    if (UseSky && AlternateSky) start(AltSkyTrans());
}

// The way back runs whatever the Use flags say.
void ZoneEffect::onTriggerExit(Object& other) {
    if (!inLayer(other)) return;
    StopAllTransitions();
    start(DefaultLightTrans());
    start(DefaultFogTrans());
    start(DefaultSkyTrans());
}

void ZoneEffect::onQuit() { object().scene().render().sky = defaultSky_; }

void ZoneEffect::StopAllTransitions() {
    for (ZoneEffect* zone : object().scene().findAll<ZoneEffect>()) zone->stopAllRoutines();
}

// An empty name names no layer, so it matches nothing.
bool ZoneEffect::inLayer(const Object& other) const {
    return !Layer.empty() && other.layer() == Layer;
}

Light* ZoneEffect::sceneLight() const {
    return static_cast<Light*>(engine().component(sceneLight_));
}

// Every transition: t from 0, each frame the driven properties close the fraction t of their gap,
// then t grows with the game's frame time, until it reaches 1.
Routine ZoneEffect::transition(std::function<void(float)> drive) {
    float t = 0;
    do {
        drive(t);
        t += TransTime * time().deltaTime() / 50;
        co_await nextFrame();
    } while (t < 1);
}

// The alternate light is read every frame: it may itself be moving.
Routine ZoneEffect::AltLightTrans() {
    return transition([this](float t) {
        if (AlternateLight) lightToward(valuesOf(*AlternateLight), t);
    });
}

Routine ZoneEffect::AltFogTrans() {
    return transition([this](float t) { fogToward(AltFogDensity, AltFogColor, t); });
}

Routine ZoneEffect::AltSkyTrans() {
    return transition([this](float t) { skyToward(AlternateSky, t); });
}

Routine ZoneEffect::DefaultLightTrans() {
    return transition([this](float t) {
        lightToward({sceneLightIntensity_, sceneLightColor_, sceneLightRotate_, sceneLightShadow_},
                    t);
    });
}

Routine ZoneEffect::DefaultFogTrans() {
    return transition([this](float t) { fogToward(fogDensity_, fogColor_, t); });
}

Routine ZoneEffect::DefaultSkyTrans() {
    return transition([this](float t) { skyToward(defaultSky_, t); });
}

ZoneEffect::LightValues ZoneEffect::valuesOf(const Light& light) {
    return {light.intensity, light.color, light.object().rotation(), light.shadowStrength};
}

void ZoneEffect::lightToward(const LightValues& target, float t) {
    Light* sun = sceneLight();
    if (!sun) return;
    sun->intensity = glm::mix(sun->intensity, target.intensity, t);
    sun->color = glm::mix(sun->color, target.color, t);
    sun->object().setRotation(lerpRotation(sun->object().rotation(), target.rotation, t));
    sun->shadowStrength = glm::mix(sun->shadowStrength, target.shadow, t);
}

void ZoneEffect::fogToward(float density, Color color, float t) {
    RenderSettings& render = object().scene().render();
    render.fogDensity = glm::mix(render.fogDensity, density, t);
    render.fogColor = glm::mix(render.fogColor, color, t);
}

// The sky that is installed now (the working sky) moves toward the target's properties.
void ZoneEffect::skyToward(const Material* target, float t) {
    Material* sky = object().scene().render().sky;
    if (sky && target) sky->lerp(*sky, *target, t);
}

}  // namespace laneshift
