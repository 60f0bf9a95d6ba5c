// How far apart two coin colours look to players with and without a colour-vision deficiency, and
// the check that every pair of colours that can meet in one level stays apart for all of them.
//
// Simulation: Machado, Oliveira and Fernandes (2009), full-severity matrices, applied to linear
// RGB and clamped. Distance: CIE 1976 (ΔE*ab) in CIELAB under D65; in greyscale, the difference in
// lightness L* alone, as a photo printed in grey or a monochrome screen would show it.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "config/ContentError.h"
#include "config/GameContent.h"

namespace tenfold {

class Palette {
public:
    enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Greyscale };
    static constexpr std::array<Vision, 5> kVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                    Vision::Tritanopia, Vision::Greyscale};

    struct Rgb {
        float r = 0, g = 0, b = 0;
    };
    struct Lab {
        float L = 0, a = 0, b = 0;
    };

    // The least distance two colours of one level may have under each vision. ΔE76 of about 2 is
    // the smallest difference one notices side by side; coins are small, lit, moving and seen at
    // a glance, so the floors sit far above it. The deficiencies get a lower floor than normal
    // vision because no eight colours stay as far apart under all three at once.
    static constexpr float kMinNormal = 30;
    static constexpr float kMinDeficiency = 20;
    static constexpr float kMinLightness = 8;
    static float Threshold(Vision v);
    static const char* Name(Vision v);

    // An sRGB colour (0 to 1) as the vision would see it, in sRGB.
    static Rgb Simulate(Rgb srgb, Vision v);
    static Lab ToLab(Rgb srgb);
    // ΔE76 of the two simulated colours, or their lightness difference in greyscale.
    static float Distance(Rgb a, Rgb b, Vision v);

    // Colour ids that can stand on the board of a level at once: its targets (not "any colour"),
    // its dealt colours and its pre-placed stacks; for level 1 also the tutorial's.
    static std::vector<int> LevelColors(const GameContent& content, std::size_t level);

    struct Fault {
        int a = 0, b = 0; // colour ids, a < b
        // Every vision under which the pair comes closer than its floor, with the distance.
        std::vector<std::pair<Vision, float>> below;
    };
    // The pairs among `ids` that come closer than a floor.
    static std::vector<Fault> Faults(const std::vector<ColorData>& colors, const std::vector<int>& ids);

    // Appends a levels.json error for every level that puts a confusable pair together.
    static void Check(const GameContent& content, std::vector<ContentError>& errors);

    Palette() = delete;
};

} // namespace tenfold
