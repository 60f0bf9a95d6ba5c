// Builds the first level's tutorial overlay on a canvas of its own above the HUD: the dimming
// backdrop, the first hint with its sliding hand, the second hint and its continue button.
#pragma once

#include "platform/core/Engine.h"

namespace tenfold {

class CanvasManager;
class OnboardingManager;

// Names of the overlay's objects; the scenario runner presses the continue button by its name.
inline constexpr const char* kOnboardingObject = "Onboarding";
inline constexpr const char* kContinueButtonObject = "ContinueButton";

// Above the HUD and its panels, below the scene transition's overlay.
inline constexpr int kOnboardingSortOrder = 50;

// Built while the tutorial is not done. The HUD must already hold its grid manager, and the scene its
// dealer: the overlay's creation step starts the scripted deal (at the end of the enclosing
// construction, or at once outside one).
OnboardingManager* BuildOnboarding(tf::Engine& engine, CanvasManager& hud);

} // namespace tenfold
