/*
 * Builds the level map in code: a scrolling column for the level icons, a bar across the top and a
 * Play button over the bottom. BuildMapScene creates the objects, then hands references to them,
 * the game data and the icon template to a MapManager, whose methods the two buttons call. The
 * icons are not created here: MakeMapIconTemplate returns a template whose build function
 * assembles one icon under the root it is given. Siblings are drawn in the order they are created,
 * so that order matters throughout.
 */
#include "scenes/MapScene.h"

#include <vector>

#include "config/AssetNames.h"
#include "feel/Preferences.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/FlowScenes.h"
#include "scenes/MapIcon.h"
#include "scenes/MapManager.h"
#include "ui/LocalizedText.h"

namespace tenfold {

namespace {

// The layout, in canvas units of a 1080 x 1920 reference screen.
constexpr tf::Vec2 kIconSize{220, 220};
// Larger than the circle by 100, so the glow shows as a ring 50 units wide all round it.
constexpr tf::Vec2 kGlowSize{320, 320};
constexpr tf::Vec2 kLockSize{80, 80};
constexpr tf::Vec2 kBadgeSize{300, 70};
constexpr float kIconSpacing = 110;
// Room above the highest icon and below level 1, which must clear the Play button.
constexpr float kContentTop = 320;
// With the map scrolled to its lower end, level 1's circle stands 520 above the bottom edge. The
// Play button's top is at 110 + 170 = 280, which leaves 240 between them, and the row of stars
// under the circle has to fit in there too.
constexpr float kContentBottom = 520;
// Smaller than kContentTop, so the highest icon can be scrolled 320 - 200 = 120 units clear of the
// bar.
constexpr float kTopBarHeight = 200;
constexpr tf::Vec2 kPlaySize{520, 170};
constexpr float kPlayLift = 110;
// Its height has to stay below kTopBarHeight: 180 in a bar of 200 leaves 10 units above and below.
constexpr tf::Vec2 kDailySize{290, 180};
const tf::Color kDailyColour = tf::Color::Rgba8(58, 92, 176);

const tf::Color kBackground = tf::Color::Rgba8(34, 44, 78);
// The alpha of 230 out of 255 lets icons show faintly through the bar as they scroll beneath it.
const tf::Color kBar = tf::Color::Rgba8(18, 22, 40, 230);

using Place = tf::RectPlace;

// Anchored to all four corners with no extra size, so it fills its parent. The pivot is at the
// middle of the top edge.
constexpr Place kStretchFromTop{{0, 0}, {1, 1}, {0.5f, 1}, {}, {0, 0}};

tf::RectTransform* Element(tf::Engine& engine, const char* name, const Place& p, tf::Transform* parent)
{
    return tf::CreateUIElement(engine, name, parent, p);
}

tf::Text* Label(tf::GameObject& obj, float size, tf::Alignment alignment)
{
    tf::Text* text = obj.AddComponent<tf::Text>();
    text->fontSize = size;
    text->alignment = alignment;
    return text;
}

} // namespace

// The build function captures nothing and takes the engine from the root it is handed, so the
// template stays usable after this function has returned.
tf::Template MakeMapIconTemplate()
{
    tf::Template tpl;
    tpl.name = "MapIcon";
    tpl.build = [](tf::GameObject& root) {
        tf::Engine& engine = root.engine();
        auto* rect = root.AddComponent<tf::RectTransform>();
        // The root has the circle's size although the glow, badge and stars reach beyond it.
        // BuildMapScene works out IconPitch from the same kIconSize, so the two must change
        // together.
        rect->sizeDelta = kIconSize;
        MapIcon* icon = root.AddComponent<MapIcon>();
        icon->Completed_Circle = kCompletedCircleSprite;
        icon->Current_Circle = kCurrentCircleSprite;
        icon->LockedCircle = kLockedCircleSprite;
        icon->Completed_Font = kCompletedFont;
        icon->Current_Font = kCurrentFont;
        icon->Locked_Font = kLockedFont;

        // Behind the circle, so the glow rings it.
        tf::RectTransform* glow = Element(engine, "GlowEffect", {.size = kGlowSize}, &root.transform());
        glow->gameObject().AddComponent<tf::Image>("map/glow")->raycastTarget = false;
        icon->GlowEffect = tf::Ref<tf::GameObject>(&glow->gameObject());

        tf::RectTransform* circle = Element(engine, "CircleObject", {.size = kIconSize}, &root.transform());
        // Built in the locked look. The icon component holds the names of all three looks, set
        // above, to change to another.
        tf::Image* circleImage = circle->gameObject().AddComponent<tf::Image>(kLockedCircleSprite);
        // Presses go through to the scroll view.
        circleImage->raycastTarget = false;
        icon->CircleObject = tf::Ref<tf::GameObject>(&circle->gameObject());
        icon->Circle = tf::Ref<tf::Image>(circleImage);

        // A child of the circle, not of the root, as are the lock, badge and stars: whatever
        // moves, scales or hides the circle takes them along.
        tf::RectTransform* number =
            Element(engine, "Leveltext", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}, &circle->transform());
        icon->Leveltext = tf::Ref<tf::Text>(Label(number->gameObject(), 72, tf::Alignment::MiddleCenter));

        tf::RectTransform* lock =
            Element(engine, "Lock_Icon", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-30, 30}, kLockSize}, &circle->transform());
        // Centred 30 units in and 30 up from the circle's lower right corner. At 80 units across,
        // it sticks out 10 past the corner both ways.
        lock->gameObject().AddComponent<tf::Image>("map/lock")->raycastTarget = false;
        icon->Lock_Icon = tf::Ref<tf::GameObject>(&lock->gameObject());

        // A ribbon at the side of the circle marks a hard level: apart from the lock at its foot
        // and from the path that leaves its top and bottom.
        tf::RectTransform* badge =
            Element(engine, "HardBadge", {{0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {16, 0}, kBadgeSize}, &circle->transform());
        // The badge's right edge lies 16 units inside the circle's left side, so 284 of its 300
        // units hang outside.
        badge->gameObject().AddComponent<tf::Image>(kHardBadgeSprite)->raycastTarget = false;
        tf::RectTransform* badgeLabel =
            Element(engine, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}, &badge->transform());
        LocalizedText::Set(*Label(badgeLabel->gameObject(), 38, tf::Alignment::MiddleCenter), "map.hard");
        // Starts hidden, like the stars below, so an icon shows neither until it is switched on.
        badge->gameObject().SetActive(false);
        icon->HardBadge = tf::Ref<tf::GameObject>(&badge->gameObject());

        // A won level's best stars, in a row under its circle.
        tf::RectTransform* stars =
            Element(engine, "Stars", {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, 4}, {210, 64}}, &circle->transform());
        // The offsets are -68, 0 and 68. Stars 60 wide then span 196 of the row's 210 units, and
        // StarImages runs from left to right.
        for (int i = 0; i < 3; ++i) {
            tf::RectTransform* star =
                Element(engine, "Star", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {(i - 1) * 68.0f, 0}, {60, 60}},
                        &stars->transform());
            tf::Image* picture = star->gameObject().AddComponent<tf::Image>("star");
            picture->raycastTarget = false;
            icon->StarImages.emplace_back(picture);
        }
        stars->gameObject().SetActive(false);
        icon->StarsRow = tf::Ref<tf::GameObject>(&stars->gameObject());

        // Created last under the root, so the confetti is drawn over the circle.
        tf::RectTransform* confetti = Element(engine, "ConfettiEffect", {.size = kGlowSize}, &root.transform());
        icon->ConfettiEffect =
            tf::Ref<tf::ParticleEffect>(confetti->gameObject().AddComponent<tf::ParticleEffect>("confetti", false));
    };
    return tpl;
}

void BuildMapScene(tf::Engine& engine, const GameData& game)
{
    Preferences::Apply(engine);
    // Creation steps wait for the whole scene: the map manager's, last, lays out the icons.
    engine.BeginConstruction();
    tf::GameObject* canvasObject = engine.CreateObject("MapCanvas");
    canvasObject->AddComponent<tf::Canvas>()->matchShorterSide = true;
    tf::Transform* canvas = &canvasObject->transform();
    engine.CreateObject("EventSystem")->AddComponent<tf::UIEventSystem>();

    tf::RectTransform* scrollRoot = Element(engine, "Scroll View", kStretchFromTop, canvas);
    tf::RectTransform* viewport = Element(engine, "Viewport", kStretchFromTop, &scrollRoot->transform());
    // Opaque, so that a press between the icons still starts a scroll.
    viewport->gameObject().AddComponent<tf::Image>()->color = kBackground;
    // Hangs from the viewport's top edge with a height of 0, which the layout group replaces once
    // it has icons to measure.
    tf::RectTransform* content =
        Element(engine, "IconSpawnPos", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {}, {1080, 0}}, &viewport->transform());
    auto* column = content->gameObject().AddComponent<tf::VerticalLayoutGroup>();
    column->childAlignment = tf::Alignment::UpperCenter;
    column->spacing = kIconSpacing;
    column->padding.top = kContentTop;
    column->padding.bottom = kContentBottom;
    // Makes the content as tall as its icons, spacing and padding. Ten icons need 320 + 10 * 220 +
    // 9 * 110 + 520 = 4030 units.
    column->fitHeight = true;
    auto* scroll = scrollRoot->gameObject().AddComponent<tf::ScrollView>();
    scroll->viewport = tf::Ref<tf::RectTransform>(viewport);
    scroll->content = tf::Ref<tf::RectTransform>(content);

    // Created after the scroll view, so that it covers the icons that pass under it.
    tf::RectTransform* bar = Element(engine, "TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, kTopBarHeight}}, canvas);
    bar->gameObject().AddComponent<tf::Image>()->color = kBar;
    tf::RectTransform* coinIcon =
        Element(engine, "CoinIcon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {50, 0}, {96, 96}}, &bar->transform());
    coinIcon->gameObject().AddComponent<tf::Image>("coin")->raycastTarget = false;
    // Starts at 166 because the coin icon ends at 50 + 96 = 146, which leaves a gap of 20.
    tf::RectTransform* coins =
        Element(engine, "CoinsText", {{0, 0}, {0, 1}, {0, 0.5f}, {166, 0}, {300, 0}}, &bar->transform());
    tf::Text* coinsText = Label(coins->gameObject(), 56, tf::Alignment::MiddleLeft);
    tf::RectTransform* level =
        Element(engine, "LevelNoText", {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {480, 0}}, &bar->transform());
    tf::Text* levelText = Label(level->gameObject(), 64, tf::Alignment::MiddleCenter);

    // The day's level, at the bar's right end: its state under its name, and the run of days.
    tf::RectTransform* daily =
        Element(engine, "DailyButton", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-14, 0}, kDailySize}, &bar->transform());
    daily->gameObject().AddComponent<tf::Image>("pill")->color = kDailyColour;
    tf::Button* dailyButton = daily->gameObject().AddComponent<tf::Button>();
    tf::RectTransform* dailyTitle =
        Element(engine, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-24, 64}}, &daily->transform());
    LocalizedText::Set(*Label(dailyTitle->gameObject(), 48, tf::Alignment::MiddleCenter), "map.daily");
    tf::RectTransform* dailyState =
        Element(engine, "State", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -8}, {-24, 52}}, &daily->transform());
    tf::Text* dailyStateText = Label(dailyState->gameObject(), 36, tf::Alignment::MiddleCenter);
    // Occupies the same strip as the state text, so the stars and the text are meant to be shown
    // one at a time.
    tf::RectTransform* dailyStars =
        Element(engine, "Stars", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -8}, {180, 52}}, &daily->transform());
    std::vector<tf::Ref<tf::Image>> dailyStarImages;
    for (int i = 0; i < 3; ++i) {
        tf::RectTransform* star =
            Element(engine, "Star", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {(i - 1) * 56.0f, 0}, {50, 50}},
                    &dailyStars->transform());
        tf::Image* picture = star->gameObject().AddComponent<tf::Image>("star");
        picture->raycastTarget = false;
        dailyStarImages.emplace_back(picture);
    }
    tf::RectTransform* dailyRun =
        Element(engine, "Run", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-24, 44}}, &daily->transform());
    tf::Text* dailyRunText = Label(dailyRun->gameObject(), 32, tf::Alignment::MiddleCenter);

    tf::RectTransform* play =
        Element(engine, "PlayButton", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kPlayLift}, kPlaySize}, canvas);
    play->gameObject().AddComponent<tf::Image>("map/play-button");
    tf::Button* playButton = play->gameObject().AddComponent<tf::Button>();
    tf::RectTransform* playLabel =
        Element(engine, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}, &play->transform());
    LocalizedText::Set(*Label(playLabel->gameObject(), 72, tf::Alignment::MiddleCenter), "map.play");

    // Created inside the construction bracket, so every field below is set before its creation
    // step runs.
    MapManager* map = engine.CreateObject("MapManager")->AddComponent<MapManager>();
    map->LevelData = game;
    map->IconPrefab = MakeMapIconTemplate();
    map->IconSpawnPos = &content->transform();
    // These are addresses of the registry's own values, not copies, so the manager sees changes
    // made to them elsewhere.
    map->LevelNoINT = &tf::AssetRegistry::Int(kLevelNoAsset, kFirstLevelNo);
    map->CoinsINT = &tf::AssetRegistry::Int(kTotalCoinsAsset);
    map->HomeStateINT = &tf::AssetRegistry::Int(kHomeStatusAsset, kDefaultHomeStatus);
    map->LevelShowINT = &tf::AssetRegistry::Int(kLevelShowNoAsset, kFirstLevelNo);
    map->CoinsText = tf::Ref<tf::Text>(coinsText);
    map->LevelNoText = tf::Ref<tf::Text>(levelText);
    map->scrollview = tf::Ref<tf::ScrollView>(scroll);
    // The icons scrolled to stand between the bar and the Play button.
    map->ViewTop = kTopBarHeight;
    // The Play button's upper edge, 110 + 170 = 280 above the bottom of the canvas.
    map->ViewBottom = kPlayLift + kPlaySize.y;
    // The distance from one icon to the next, 220 + 110 = 330. It has to agree with the spacing
    // given to the layout group.
    map->IconPitch = kIconSize.y + kIconSpacing;
    map->PlayButtonRect = tf::Ref<tf::RectTransform>(play);
    map->DailyStateText = tf::Ref<tf::Text>(dailyStateText);
    map->DailyRunText = tf::Ref<tf::Text>(dailyRunText);
    map->DailyStarsRow = tf::Ref<tf::GameObject>(&dailyStars->gameObject());
    map->DailyStars = dailyStarImages;

    // The listeners hold a reference that they test on each press, not a bare pointer, so a press
    // without a manager does nothing.
    const tf::Ref<MapManager> mapRef(map);
    playButton->onClick.AddListener([mapRef] {
        if (mapRef) mapRef->PlayButton();
    });
    dailyButton->onClick.AddListener([mapRef] {
        if (mapRef) mapRef->PlayDaily();
    });
    // Releases the creation steps held back since BeginConstruction. Everything they read has to
    // be wired by this point.
    engine.EndConstruction();
}

} // namespace tenfold
