/*
 * Measures how different colours look under each kind of vision and turns pairs that look too
 * alike into content errors. Check hands each level's ids from LevelColors to Faults, which
 * compares them two by two. For each pair and vision, Distance passes both colours through
 * Simulate and ToLab and measures the gap, which Faults holds against Threshold. Nothing is stored
 * between calls.
 */
#include "config/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tenfold {

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Machado, Oliveira and Fernandes 2009, severity 1.0.
constexpr Matrix kProtanopia{
    {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeuteranopia{
    {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritanopia{
    {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};

float ToLinear(float c)
{
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToSrgb(float c)
{
    // The matrices have negative entries and entries above 1, so a mixed channel can leave the
    // range. Pure green under protanopia comes to 1.053 red and -0.048 blue, which become 1 and 0
    // here.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

float LabF(float t)
{
    // The two branches meet at e: its cube root is 6/29, and k times e is 8, so the line gives
    // 24/116, the same value. For black t is 0 and the result 16/116, which makes L 0 in ToLab.
    constexpr float e = 216.0f / 24389.0f, k = 24389.0f / 27.0f;
    return t > e ? std::cbrt(t) : (k * t + 16.0f) / 116.0f;
}

const ColorData* Find(const std::vector<ColorData>& colors, int id)
{
    for (const ColorData& c : colors)
        if (c.ColorNo == id) return &c;
    return nullptr;
}

Palette::Rgb Coin(const ColorData& c) { return {c.col_material.r, c.col_material.g, c.col_material.b}; }

std::string Named(const ColorData& c) { return c.col_material.name; }

} // namespace

float Palette::Threshold(Vision v)
{
    switch (v) {
    case Vision::Normal:
        return kMinNormal;
    case Vision::Greyscale:
        return kMinLightness;
    default:
        return kMinDeficiency;
    }
}

const char* Palette::Name(Vision v)
{
    switch (v) {
    case Vision::Normal:
        return "normal vision";
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Deuteranopia:
        return "deuteranopia";
    case Vision::Tritanopia:
        return "tritanopia";
    case Vision::Greyscale:
        return "greyscale";
    }
    return "";
}

Palette::Rgb Palette::Simulate(Rgb srgb, Vision v)
{
    // The matrices mix amounts of light, so the sRGB encoding is undone first and put back after
    // the mix.
    const std::array<float, 3> lin{ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b)};
    // Each vision either sets m or returns from the switch; one added to the enum needs a case
    // too, as the mix below reads through m.
    const Matrix* m = nullptr;
    switch (v) {
    case Vision::Protanopia:
        m = &kProtanopia;
        break;
    case Vision::Deuteranopia:
        m = &kDeuteranopia;
        break;
    case Vision::Tritanopia:
        m = &kTritanopia;
        break;
    case Vision::Greyscale: {
        // These are the weights ToLab uses for its y, so the grey keeps the lightness L of the
        // colour it replaces.
        const float y = 0.2126729f * lin[0] + 0.7151522f * lin[1] + 0.0721750f * lin[2];
        return {ToSrgb(y), ToSrgb(y), ToSrgb(y)};
    }
    case Vision::Normal:
        return {std::clamp(srgb.r, 0.0f, 1.0f), std::clamp(srgb.g, 0.0f, 1.0f), std::clamp(srgb.b, 0.0f, 1.0f)};
    }
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = (*m)[i][0] * lin[0] + (*m)[i][1] * lin[1] + (*m)[i][2] * lin[2];
    return {ToSrgb(out[0]), ToSrgb(out[1]), ToSrgb(out[2])};
}

Palette::Lab Palette::ToLab(Rgb srgb)
{
    const float r = ToLinear(srgb.r), g = ToLinear(srgb.g), b = ToLinear(srgb.b);
    const float x = 0.4124564f * r + 0.3575761f * g + 0.1804375f * b;
    const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
    const float z = 0.0193339f * r + 0.1191920f * g + 0.9503041f * b;
    // Dividing by the white point (0.95047, 1, 1.08883) makes white come out as 1 in all three,
    // giving L 100 with a and b 0; greys get a and b of 0 for the same reason.
    const float fx = LabF(x / 0.95047f), fy = LabF(y), fz = LabF(z / 1.08883f);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

float Palette::Distance(Rgb a, Rgb b, Vision v)
{
    const Lab p = ToLab(Simulate(a, v)), q = ToLab(Simulate(b, v));
    if (v == Vision::Greyscale) return std::fabs(p.L - q.L);
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

std::vector<int> Palette::LevelColors(const GameContent& content, std::size_t level)
{
    std::vector<int> ids;
    const auto add = [&](int id) {
        if (id != kAnyColor && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    const std::vector<LevelData>& levels = content.Game.All_Level_Targets;
    if (level >= levels.size()) return ids;
    const LevelData& l = levels[level];
    for (const TargetCoinData& t : l.TargetCoins) add(t.CoinTypeNeeded.ColorNo);
    for (const ProbilityOfColors& a : l.AllowedColors) add(a.ColorData.ColorNo);
    for (const PreBoardData& b : l.AllPreBoardDatas) add(b.CoinData.CoinTypeNeeded.ColorNo);
    if (level == 0) {
        for (const OnboardingData& piece : content.Tutorial.AllShapes)
            for (const ContainerCoinData& coin : piece.CoinsData) add(coin.Coin_Color_Id);
        for (const PreBoardData& b : content.Tutorial.AllPreBoardDatas) add(b.CoinData.CoinTypeNeeded.ColorNo);
    }
    // Ids were gathered in the order the level lists them; sorting makes the order of the faults
    // independent of that.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<Palette::Fault> Palette::Faults(const std::vector<ColorData>& colors, const std::vector<int>& ids)
{
    std::vector<Fault> faults;
    // Each pair is met once: ids 3, 5 and 7 give 3-5, 3-7 and 5-7. The ids must be distinct, as
    // LevelColors makes them, because a repeated id would be compared with itself at distance 0
    // and reported.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (std::size_t j = i + 1; j < ids.size(); ++j) {
            const ColorData* a = Find(colors, ids[i]);
            const ColorData* b = Find(colors, ids[j]);
            if (!a || !b) continue; // an unknown colour is the content checker's own fault
            Fault fault{std::min(ids[i], ids[j]), std::max(ids[i], ids[j]), {}};
            for (Vision v : kVisions) {
                const float d = Distance(Coin(*a), Coin(*b), v);
                // A distance equal to the floor passes: under normal vision 30 is enough and 29.9
                // is a fault.
                if (d < Threshold(v)) fault.below.emplace_back(v, d);
            }
            if (!fault.below.empty()) faults.push_back(std::move(fault));
        }
    }
    return faults;
}

void Palette::Check(const GameContent& content, std::vector<ContentError>& errors)
{
    const std::vector<ColorData>& colors = content.Game.AllColorData;
    for (std::size_t i = 0; i < content.Game.All_Level_Targets.size(); ++i) {
        for (const Fault& f : Faults(colors, LevelColors(content, i))) {
            std::string under;
            for (const auto& [vision, d] : f.below) {
                char part[96];
                std::snprintf(part, sizeof part, "%s%.1f under %s (at least %.0f needed)", under.empty() ? "" : ", ",
                              static_cast<double>(d), Name(vision), static_cast<double>(Threshold(vision)));
                under += part;
            }
            // Find cannot return null here, since Faults searched this same list and skips pairs
            // with an unknown id.
            errors.push_back(ContentError{kLevelsFile, "levels[" + std::to_string(i) + "]",
                                          "puts " + Named(*Find(colors, f.a)) + " and " + Named(*Find(colors, f.b)) +
                                              " together, which are only " + under +
                                              " apart: some players could not tell them apart"});
        }
    }
}

} // namespace tenfold
