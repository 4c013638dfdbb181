#pragma once

#include <functional>
#include <string>

#include "game/Labels.hpp"
#include "platform/Component.hpp"
#include "platform/Light.hpp"
#include "platform/Material.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// A trigger volume that drifts the scene's sun light, fog and sky toward its own values while an
// object of its layer is inside, and back to the scene's values when it leaves. Every zone of a
// scene shares the one sun, fog and sky: any entry or exit stops the transitions of all zones.
class ZoneEffect : public Component {
public:
    float TransTime = 0.5f;                 // rate of every transition: larger is faster
    std::string Layer{labels::kCubeLayer};  // the layer of the objects the zone reacts to
    bool UseLight = true;                   // an entry drifts the sun toward AlternateLight
    Light* AlternateLight = nullptr;  // holds the alternate light values; deactivated, only read
    bool UseFog = true;
    float AltFogDensity = 0;
    Color AltFogColor{0, 0, 0, 0};
    bool UseSky = true;
    Material* AlternateSky = nullptr;  // a material of the procedural sky shader
    FIELDS(ZoneEffect, TransTime, Layer, UseLight, AlternateLight, UseFog, AltFogDensity,
           AltFogColor, UseSky, AlternateSky)
    OPTIONAL_FIELDS(AlternateLight, AlternateSky)
    METHODS(ZoneEffect, StopAllTransitions)

    void onCreate() override;
    void onTriggerEnter(Object& other) override;
    void onTriggerExit(Object& other) override;
    // The sky goes back to the one this zone found at its creation.
    void onQuit() override;

    // Stops every running transition of every active zone of the scene.
    void StopAllTransitions();

    // The transitions: each frame they close the fraction t of the gap left to their target.
    Routine AltLightTrans();
    Routine AltFogTrans();
    Routine AltSkyTrans();
    Routine DefaultLightTrans();
    Routine DefaultFogTrans();
    Routine DefaultSkyTrans();

private:
    struct LightValues {
        float intensity = 1;
        Color color{1, 1, 1, 1};
        Quat rotation{1, 0, 0, 0};
        float shadow = 1;
    };
    static LightValues valuesOf(const Light& light);

    void saveScene();
    void installWorkingSky();
    void warnOfMissingPieces();
    bool inLayer(const Object& other) const;
    Light* sceneLight() const;
    Routine transition(std::function<void(float)> drive);
    void lightToward(const LightValues& target, float t);
    void fogToward(float density, Color color, float t);
    void skyToward(const Material* target, float t);

    Handle sceneLight_;
    float sceneLightIntensity_ = 1;
    Color sceneLightColor_{1, 1, 1, 1};
    Quat sceneLightRotate_{1, 0, 0, 0};
    float sceneLightShadow_ = 1;
    float fogDensity_ = 0;
    Color fogColor_{0, 0, 0, 0};
    Material* defaultSky_ = nullptr;
    Material* tempSky_ = nullptr;  // made and installed by this zone; lives with the scene
};

}  // namespace laneshift
