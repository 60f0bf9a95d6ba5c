#include "ui/GameHudLayout.h"

#include <string>

#include "config/AssetNames.h"
#include "config/Texts.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "rules/board/GridManager.h"
#include "ui/CanvasManager.h"
#include "ui/GoalIndicator.h"
#include "ui/HudArrangement.h"
#include "ui/LocalizedText.h"
#include "ui/PanelControl.h"
#include "ui/TargetCounterTemplate.h"

namespace tenfold {

namespace {

// The layout is in canvas units of a 1080 x 1920 reference screen.
using Place = tf::RectPlace;

// The anchors lie on opposite corners of the parent, so the size is added to the parent's own:
// zero fills it exactly, and a negative width leaves that much free.
constexpr Place kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};

// Anchors and pivot all sit in the middle, so position is the offset of the element's centre from
// its parent's centre, with y pointing up, and size is absolute.
constexpr Place Centred(tf::Vec2 position, tf::Vec2 size)
{
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

const tf::Color kDim = tf::Color::Black().WithAlpha(0.78f);
const tf::Color kPanel = tf::Color::Rgba8(246, 240, 228);
const tf::Color kInk = tf::Color::Rgba8(62, 48, 40);
// Every label stands out from what it is drawn on by at least 4.5 : 1: white on the deep button
// and ribbon colours, dark ink on the gold ribbon and the cream panels.
const tf::Color kWinRibbon = tf::Color::Rgba8(247, 168, 40);
const tf::Color kFailRibbon = tf::Color::Rgba8(176, 40, 40);
const tf::Color kGo = tf::Color::Rgba8(30, 110, 40);
const tf::Color kRetry = tf::Color::Rgba8(160, 62, 0);
const tf::Color kGlow = tf::Color::Rgba8(255, 226, 120, 200);
const tf::Color kPill = tf::Color::Rgba8(18, 22, 40, 200);
const tf::Color kUndo = tf::Color::Rgba8(58, 96, 180);
const tf::Color kHint = tf::Color::Rgba8(214, 150, 40);

// Shared by the fail panel's buttons and their placeholders, so the row reserves the room the
// buttons take: two of 360 and a gap of 40 need 760 of its 800 units.
constexpr tf::Vec2 kButtonSize{360, 160};

// Siblings draw in the order they are created, so the order of calls in the builders decides what
// covers what.
tf::GameObject* Element(tf::Engine& engine, const char* name, tf::GameObject& parent, const Place& p)
{
    return &tf::CreateUIElement(engine, name, &parent.transform(), p)->gameObject();
}

// Pictures let taps through unless asked to catch them. Here just the backdrops and button faces
// ask; the coin drawn on the Play on button must not, or it would lie between the finger and the
// button.
tf::Image* Picture(tf::GameObject& obj, const char* sprite, tf::Color color = tf::Color::White(), bool catches = false)
{
    tf::Image* image = obj.AddComponent<tf::Image>(sprite);
    image->color = color;
    image->raycastTarget = catches;
    return image;
}

tf::Text* Label(tf::Engine& engine, const char* name, tf::GameObject& parent, const Place& p, float size,
                const std::string& text = {}, tf::Color color = tf::Color::White(),
                tf::Alignment alignment = tf::Alignment::MiddleCenter)
{
    tf::Text* label = Element(engine, name, parent, p)->AddComponent<tf::Text>(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    // Words the player reads are text keys: the label follows the language and the text size.
    if (Texts::Has(text)) LocalizedText::Set(*label, text);
    return label;
}

// Uses zero scale instead of deactivating the object, so a scale tween to 1 is enough to pop it
// in, as GoalIndicator does with its container. Children vanish with it.
void Hide(tf::GameObject& obj) { obj.transform().SetLocalScale(tf::Vec3::Zero()); }

// A full-screen dimming backdrop that starts transparent.
tf::AlphaGroup* Backdrop(tf::Engine& engine, tf::GameObject& panel)
{
    // Each panel makes its backdrop before its other children, so it draws behind them.
    tf::GameObject* bg = Element(engine, "Bg", panel, kStretch);
    // It takes the taps meant for what lies below while it shows.
    Picture(*bg, "", kDim, true);
    tf::AlphaGroup* group = bg->AddComponent<tf::AlphaGroup>();
    group->SetAlpha(0);
    return group;
}

// The button starts both hidden and not interactable, so opening a panel takes two steps: scaling
// the button up and setting interactable. The caption box is as wide as the button and centred
// unless captionAt shifts it.
tf::GameObject* MakeButton(tf::Engine& engine, const char* name, tf::GameObject& parent, const Place& p,
                           tf::Color color, const char* caption, tf::Vec2 captionAt = {})
{
    tf::GameObject* obj = Element(engine, name, parent, p);
    Picture(*obj, "button", color, true);
    obj->AddComponent<tf::Button>()->interactable = false;
    Label(engine, "Label", *obj, Centred(captionAt, {p.size.x, 90}), 64, caption);
    Hide(*obj);
    return obj;
}

// F is a pointer to a CanvasManager method without arguments. The object must already have a
// Button component, as those from MakeButton do, since none is checked for here.
template <class F>
void OnClick(tf::GameObject& button, const tf::Ref<CanvasManager>& hud, F handler)
{
    // The listener keeps a Ref and resolves it at the moment of the tap, so a tap that comes after
    // the HUD is gone does nothing. The handler is copied into the listener.
    button.GetComponent<tf::Button>()->onClick.AddListener([hud, handler] {
        if (CanvasManager* h = hud.get()) (h->*handler)();
    });
}

void BuildInGamePanel(tf::Engine& engine, tf::GameObject& canvas, CanvasManager& hud)
{
    tf::GameObject* panel = Element(engine, "InGamePanel", canvas, kStretch);
    tf::GameObject* basics = Element(engine, "BasicItems_Container", *panel, kStretch);
    hud.ingamepanel = panel;
    hud.BasicItems_Container = basics;
    // Where each item stands is the arrangement's: a band along the top or a column at each side.
    HudArrangement* arrangement = canvas.AddComponent<HudArrangement>();

    // The level number and the coin total stand on dark pills: white on the bright sky alone
    // reads at little more than 3 : 1.
    tf::GameObject* level = Element(engine, "LevelPill", *basics, {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {300, 110}});
    Picture(*level, "pill", kPill);
    hud.levelNoText =
        Label(engine, "LevelNo", *level, kStretch, 52, {}, tf::Color::White(), tf::Alignment::MiddleCenter);
    arrangement->levelPill = level;

    tf::GameObject* coins = Element(engine, "Coin_Holder", *basics, {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {300, 110}});
    Picture(*coins, "pill", kPill);
    tf::GameObject* icon = Element(engine, "CoinIcon", *coins, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {86, 86}});
    Picture(*icon, "coin");
    hud.Coin_Holder = &coins->transform();
    hud.Coin_Target_Pos = &icon->transform();
    hud.CoinImage = &icon->transform();
    hud.totalCoinsText = Label(engine, "TotalCoins", *coins, {{0, 0}, {1, 1}, {0, 0.5f}, {28, 0}, {-140, 0}}, 52, {},
                               tf::Color::White(), tf::Alignment::MiddleRight);
    arrangement->coinPill = coins;

    // The piece counter, its caption over the count: the new count slides in from the left as
    // the old one slides out to the right, inside a window that clips both. The two homes stand a
    // window and a count's width apart, so that the one leaves the window as the other enters it:
    // never two numbers at once.
    tf::GameObject* pieces =
        Element(engine, "PieceCounter", *basics, {{1, 1}, {1, 1}, {1, 1}, {-40, -150}, {230, 170}});
    Picture(*pieces, "pill", kPill);
    Label(engine, "PiecesCaption", *pieces, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-20, 56}}, 40, "hud.pieces",
          tf::Color::White(), tf::Alignment::MiddleCenter);
    tf::GameObject* window =
        Element(engine, "CountWindow", *pieces, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 14}, {120, 90}});
    window->GetComponent<tf::RectTransform>()->mask = true;
    const tf::Vec2 slot{120, 90};
    constexpr float kHomeGap = 230;
    tf::GameObject* home1 = Element(engine, "Text_Pos_1", *window, Centred({-kHomeGap, 0}, slot));
    tf::GameObject* home2 = Element(engine, "Text_Pos_2", *window, Centred({}, slot));
    hud.PuzzlePiece_Count_Text = Label(engine, "PuzzlePiece_Count_Text", *window, Centred({}, slot), 64);
    hud.Dummy_Piece_Count_Text = Label(engine, "Dummy_Piece_Count_Text", *window, Centred({-kHomeGap, 0}, slot), 64);
    hud.Text_Pos_1 = &home1->transform();
    hud.Text_Pos_2 = &home2->transform();
    arrangement->pieceCounter = pieces;

    // Undo of the last shot, its uses left on it. Laid out here; what it does is wired elsewhere.
    tf::GameObject* undo = Element(engine, kUndoButtonName, *basics, {{0, 1}, {0, 1}, {0, 1}, {40, -150}, {150, 150}});
    Picture(*undo, "button", kUndo, true);
    undo->AddComponent<tf::Button>();
    tf::GameObject* arrow = Element(engine, "UndoIcon", *undo, Centred({0, 22}, {76, 76}));
    Picture(*arrow, "arrow");
    arrow->transform().SetLocalEulerAngles({0, 0, 180}); // pointing back
    arrangement->undoButton = undo;
    arrangement->undoCountText = Label(engine, kUndoCountName, *undo, Centred({0, -40}, {130, 56}), 44, "3");

    // A hint for the piece in hand, its uses left on it, and the arrow it stands over the column
    // with; laid out here, wired elsewhere.
    tf::GameObject* hint = Element(engine, kHintButtonName, *basics, {{0, 1}, {0, 1}, {0, 1}, {40, -320}, {150, 150}});
    Picture(*hint, "button", kHint, true);
    hint->AddComponent<tf::Button>();
    tf::GameObject* pointer = Element(engine, "HintIcon", *hint, Centred({0, 22}, {80, 80}));
    Picture(*pointer, "hand");
    arrangement->hintButton = hint;
    Label(engine, kHintCountName, *hint, Centred({0, -40}, {130, 56}), 44, "1");
    tf::GameObject* marker = Element(engine, kHintMarkerName, *panel, Centred({}, {130, 130}));
    tf::GameObject* bob = Element(engine, "HintArrow", *marker, kStretch);
    bob->transform().SetLocalEulerAngles({0, 0, -90}); // pointing down at the column
    Picture(*bob, "arrow", tf::Color::Rgba8(255, 214, 90));
    marker->SetActive(false);

    tf::GameObject* targets =
        Element(engine, "Target_UI_HoldPos", *panel, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {460, 180}});
    hud.Target_UI_HoldPos = &targets->transform();
    arrangement->targets = hud.Target_UI_HoldPos;

    // The next piece's caption, over the preview wherever the framing shows it.
    arrangement->nextLabel =
        Label(engine, "NextCaption", *panel, {{0, 0}, {0, 0}, {0.5f, 0}, {}, {240, 56}}, 40, "hud.next", kInk);
}

GoalIndicator* BuildGoalPanel(tf::Engine& engine, tf::GameObject& canvas, CanvasManager& hud, GridManager& gm)
{
    tf::GameObject* root = Element(engine, kGoalPanelName, canvas, kStretch);
    GoalIndicator* goal = root->AddComponent<GoalIndicator>();
    goal->Bg = Backdrop(engine, *root);
    // Scaled down as one where the screen is too short for it (see HudArrangement).
    tf::GameObject* fit = Element(engine, kPanelFitName, *root, kStretch);

    tf::GameObject* body = Element(engine, "Container", *fit, Centred({}, {880, 820}));
    Picture(*body, "panel", kPanel);
    Hide(*body);
    Label(engine, "Title", *body, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {800, 110}}, 76, "goal.title", kInk);
    tf::GameObject* items = Element(engine, "ItemHolder_2", *body, Centred({0, 60}, {800, 240}));
    Hide(*items);
    tf::GameObject* holder = Element(engine, "ItemIndi_Holder", *items, kStretch);
    auto* row = holder->AddComponent<tf::HorizontalLayoutGroup>();
    row->spacing = 24;
    row->childAlignment = tf::Alignment::MiddleCenter;
    Label(engine, "MovesCaption", *body, Centred({0, -170}, {600, 70}), 48, "hud.pieces", kInk);
    goal->MOves_Left = Label(engine, "MOves_Left", *body, Centred({0, -270}, {300, 110}), 96, {}, kInk);

    goal->Container = body;
    goal->ItemHolder_2 = items;
    goal->ItemIndi_Holder = &holder->transform();
    goal->P_ItemIndicator = MakeTargetCounterTemplate();
    goal->_gridManager = &gm;
    goal->_UiManager = &hud;
    goal->TutVariable = &tf::AssetRegistry::Bool(kOnboardingStatusAsset);
    goal->LevelNo = &tf::AssetRegistry::Int(kLevelNoAsset, 1);
    return goal;
}

PanelControl* BuildWinPanel(tf::Engine& engine, tf::GameObject& canvas, CanvasManager& hud)
{
    tf::GameObject* root = Element(engine, kWinPanelName, canvas, kStretch);
    PanelControl* panel = root->AddComponent<PanelControl>();
    panel->_PanelType = PanelType::WinPanel;
    panel->CanvasManager = &hud;
    panel->Bg = Backdrop(engine, *root);
    // Scaled down as one where the screen is too short for it (see HudArrangement).
    tf::GameObject* fit = Element(engine, kPanelFitName, *root, kStretch);

    tf::GameObject* glow = Element(engine, "Glow", *fit, Centred({0, 40}, {1500, 1500}));
    Picture(*glow, "glow", kGlow);
    Hide(*glow);
    tf::GameObject* body = Element(engine, "Container", *fit, Centred({}, {880, 900}));
    Picture(*body, "panel", kPanel);
    Label(engine, "RewardCaption", *body, Centred({0, 150}, {700, 80}), 52, "win.reward", kInk);
    // The stars the win earned, lit when the reward line shows.
    tf::GameObject* stars = Element(engine, "WinStars", *body, Centred({0, 275}, {480, 130}));
    for (int i = 0; i < 3; ++i) {
        tf::GameObject* star = Element(engine, "Star", *stars, Centred({(i - 1) * 150.0f, 0}, {124, 124}));
        panel->Stars.emplace_back(Picture(*star, "star", PanelControl::kStarUnlit));
    }
    Hide(*body);
    tf::GameObject* ribbon = Element(engine, "Ribbon", *fit, Centred({0, 440}, {780, 170}));
    Picture(*ribbon, "pill", kWinRibbon);
    Label(engine, "Title", *ribbon, kStretch, 68, "win.title", kInk);
    Hide(*ribbon);
    tf::GameObject* info = Element(engine, "Info", *fit, Centred({0, 10}, {520, 150}));
    Picture(*Element(engine, "InfoCoin", *info, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {120, 120}}), "coin");
    panel->rewardAmountText = Label(engine, "rewardAmountText", *info, {{0, 0}, {1, 1}, {0, 0.5f}, {180, 0}, {-180, 0}},
                                    88, "0", kInk, tf::Alignment::MiddleLeft);
    Hide(*info);
    tf::GameObject* next = MakeButton(engine, kNextButtonName, *fit, Centred({0, -320}, {520, 160}), kGo, "win.next");
    tf::GameObject* coinContainer = Element(engine, "Coin_Container", *root, kStretch);
    coinContainer->SetActive(false);

    panel->Glow = glow;
    panel->Container = body;
    panel->Ribbon = ribbon;
    panel->Info = info;
    panel->NextButton = next;
    panel->Coin_Container = coinContainer;
    OnClick(*next, tf::Ref<CanvasManager>(&hud), &CanvasManager::NextButton);
    return panel;
}

// A null line2 leaves the second label out. The box has the same place and size as
// FailedInfo_Common, so these blocks are alternatives: two shown together would overlap.
tf::GameObject* InfoText(tf::Engine& engine, const char* name, tf::GameObject& parent, const char* line1,
                         const char* line2)
{
    tf::GameObject* info = Element(engine, name, parent, Centred({0, 90}, {800, 420}));
    Label(engine, "Line1", *info, Centred({0, 90}, {780, 100}), 64, line1, kInk);
    if (line2) Label(engine, "Line2", *info, Centred({0, -20}, {780, 80}), 44, line2, kInk);
    Hide(*info);
    return info;
}

PanelControl* BuildFailPanel(tf::Engine& engine, tf::GameObject& canvas, CanvasManager& hud)
{
    tf::GameObject* root = Element(engine, kFailPanelName, canvas, kStretch);
    PanelControl* panel = root->AddComponent<PanelControl>();
    panel->_PanelType = PanelType::FailPanel;
    panel->CanvasManager = &hud;
    panel->Bg = Backdrop(engine, *root);
    // Scaled down as one where the screen is too short for it (see HudArrangement).
    tf::GameObject* fit = Element(engine, kPanelFitName, *root, kStretch);

    tf::GameObject* body = Element(engine, "Container2", *fit, Centred({0, -10}, {880, 960}));
    Picture(*body, "panel", kPanel);
    Hide(*body);
    tf::GameObject* ribbon = Element(engine, "Ribbon2", *fit, Centred({0, 450}, {780, 170}));
    Picture(*ribbon, "pill", kFailRibbon);
    Label(engine, "Title", *ribbon, kStretch, 68, "fail.title");
    Hide(*ribbon);

    // Without the coins for a second chance: the reason, the price, and what was still to do.
    tf::GameObject* common = Element(engine, "FailedInfo_Common", *fit, Centred({0, 90}, {800, 420}));
    Hide(*common);
    panel->failReasonText = Label(engine, "Reason", *common, Centred({0, 160}, {780, 90}), 64, {}, kInk);
    panel->secondChanceText = Label(engine, "SecondChance", *common, Centred({0, 90}, {780, 60}), 38, {}, kInk);
    Label(engine, "TargetsCaption", *common, Centred({0, 20}, {780, 60}), 44, "fail.targets_left", kInk);
    tf::GameObject* holder = Element(engine, "TargetFailHolder", *common, Centred({0, -100}, {780, 180}));
    auto* row = holder->AddComponent<tf::HorizontalLayoutGroup>();
    row->spacing = 24;
    row->childAlignment = tf::Alignment::MiddleCenter;
    tf::GameObject* gridInfo = InfoText(engine, "Grid_Info", *fit, "fail.board_full", "fail.board_offer");
    tf::GameObject* pieceInfo = InfoText(engine, "Piece_info", *fit, "fail.no_pieces", "fail.pieces_offer");

    // Each button stands on its placeholder in a centred row: without Play on, Retry moves to
    // the middle.
    tf::GameObject* buttons = Element(engine, "Buttons", *fit, Centred({0, -330}, {800, 170}));
    auto* line = buttons->AddComponent<tf::HorizontalLayoutGroup>();
    line->spacing = 40;
    line->childAlignment = tf::Alignment::MiddleCenter;
    tf::GameObject* playOnDummy = Element(engine, "playOnButtonDummy", *buttons, Centred({}, kButtonSize));
    Picture(*playOnDummy, "shadow", tf::Color::Black().WithAlpha(0.35f));
    tf::GameObject* retryDummy = Element(engine, "RetryButtonDummy", *buttons, Centred({}, kButtonSize));
    Picture(*retryDummy, "shadow", tf::Color::Black().WithAlpha(0.35f));
    tf::GameObject* playOn =
        MakeButton(engine, kPlayOnButtonName, *playOnDummy, Centred({}, kButtonSize), kGo, "fail.play_on", {0, 28});
    // The coin stands a gap apart from the price's first digit.
    Picture(*Element(engine, "CostCoin", *playOn, Centred({-64, -40}, {56, 56})), "coin");
    panel->playOnCostText = Label(engine, "PlayOnCost", *playOn, Centred({46, -40}, {120, 60}), 44, {},
                                  tf::Color::White(), tf::Alignment::MiddleLeft);
    tf::GameObject* retry =
        MakeButton(engine, kRetryButtonName, *retryDummy, Centred({}, kButtonSize), kRetry, "fail.retry");
    playOnDummy->SetActive(false);
    retryDummy->SetActive(false);

    panel->Container2 = body;
    panel->Ribbon2 = ribbon;
    panel->FailedInfo_Common = common;
    panel->Grid_Info = gridInfo;
    panel->Piece_info = pieceInfo;
    panel->playOnButtonDummy = playOnDummy;
    panel->RetryButtonDummy = retryDummy;
    panel->playOnButton = playOn;
    panel->retryButton = retry;
    panel->TargetFailHolder = &holder->transform();
    const tf::Ref<CanvasManager> ref(&hud);
    OnClick(*playOn, ref, &CanvasManager::PlayOnButton);
    OnClick(*retry, ref, &CanvasManager::RetryButton);
    return panel;
}

} // namespace

// Nothing is created here: the template carries a function that furnishes the root object it is
// given. The lambda captures nothing, so the template can outlive this call.
tf::Template MakeRewardCoinTemplate()
{
    tf::Template tpl;
    tpl.name = "RewardCoin";
    tpl.build = [](tf::GameObject& root) {
        root.AddComponent<tf::RectTransform>()->sizeDelta = {90, 90};
        Picture(root, "coin");
    };
    return tpl;
}

// The returned component belongs to the canvas object, so callers use the pointer but do not
// delete it.
CanvasManager* BuildGameHud(tf::Engine& engine, GridManager& gridManager)
{
    tf::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<tf::Canvas>()->matchShorterSide = true;
    auto* hud = canvas->AddComponent<CanvasManager>();
    hud->LevelShowNo = &tf::AssetRegistry::Int(kLevelShowNoAsset, 1);
    hud->DummyTarget_Prefab = MakeTargetCounterTemplate();
    hud->Coin_Prefab = MakeRewardCoinTemplate();
    hud->_GridManager = &gridManager;
    // The one link stored outside the canvas tree: the board reaches the HUD through it, while the
    // HUD reaches the board through the line above.
    gridManager.CanvasManager = hud;

    // In drawing order: the HUD below the panels, the result panels on top.
    BuildInGamePanel(engine, *canvas, *hud);
    hud->GoalIndicatorPanel = BuildGoalPanel(engine, *canvas, *hud, gridManager);
    hud->Winpanel = BuildWinPanel(engine, *canvas, *hud);
    hud->FailPanel = BuildFailPanel(engine, *canvas, *hud);
    return hud;
}

} // namespace tenfold
