// The one haptic front of the game: every vibration goes through one of its named kinds, and none
// plays while the player has switched haptics off. One instance lives across every scene load.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Locator.h"
#include "platform/core/Ref.h"
#include "platform/services/Haptics.h"

namespace tenfold {

class HapticController : public tf::Component {
public:
    // The save-store key of the player's switch; absent means on.
    static constexpr const char* kHapticKey = "Haptic";
    static constexpr const char* kObjectName = "HapticController";

private:
    tf::HapticKind typeSuccess = tf::HapticKind::Success;
    tf::HapticKind typeFailure = tf::HapticKind::Failure;
    tf::HapticKind typeMedium = tf::HapticKind::MediumImpact;
    tf::HapticKind typeHeavy = tf::HapticKind::HeavyImpact;
    tf::HapticKind typeLight = tf::HapticKind::LightImpact;
    tf::HapticKind typeSoft = tf::HapticKind::SoftImpact;
    tf::HapticKind typeSelection = tf::HapticKind::Selection;
    tf::HapticKind typeWarning = tf::HapticKind::Warning;

public:
    bool HapticOn = true;

    // The live controller, made by the boot scene. A scene started without it (tests, tools) gets one
    // made on first use, so that every caller can rely on it.
    static HapticController& Instance();
    // Whether a controller is live, without making one.
    static bool HasInstance() { return tf::Locator<HapticController>::Has(); }

    // Reads the switch, then keeps this object as the instance or removes it as a second one.
    void OnCreate() override;

    void HapticSuccess() { HapticForType(typeSuccess); }
    void HapticFailure() { HapticForType(typeFailure); }
    void HapticMedium() { HapticForType(typeMedium); }
    void HapticSoft() { HapticForType(typeSoft); }
    void HapticLight() { HapticForType(typeLight); }
    void HapticHeavy() { HapticForType(typeHeavy); }
    void HapticSelection() { HapticForType(typeSelection); }
    void HapticWarning() { HapticForType(typeWarning); }

private:
    void HapticForType(tf::HapticKind kind);
    // Records this controller as the instance and keeps it across scene loads.
    void Adopt();
};

} // namespace tenfold
