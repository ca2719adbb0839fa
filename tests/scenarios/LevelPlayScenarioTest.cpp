// Plays the first level headless from the packed content: the game scene opens the level view, the level
// comes out of its scrambled bundle, the HUD counts coins and stars through the level rules, a stand-in hero
// walks into the finish, and the win moves the frontier on and opens the next view with its interstitial.
#include "platform/util/ContentPaths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "GameRegistration.h"
#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/GameConstant.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "level/BackKeyHandler.h"
#include "level/GameController.h"
#include "level/GamePlayScene.h"
#include "level/InputController.h"
#include "level/LevelManager.h"
#include "level/LevelRegistration.h"
#include "level/SceneTransition.h"
#include "level_objects/ObjectHome.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/app/EngineRegistration.h"
#include "platform/app/Runner.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/camera/Camera.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameSceneFixture.h"
#include "support/UiFixture.h"

using namespace platform;

class LevelPlayScenarioTest : public GameSceneFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        AdsHooks::showInterstitial = [this](const std::string& placement, const AdsHooks::Action& next) {
            interstitials.push_back(placement);
            next();
        };
        subs.push_back(GameController::levelLoadedEvent.Add([this] { phases.push_back("LevelReady"); }));
        subs.push_back(GameController::readyEvent.Add([this] { phases.push_back("Ready"); }));
        subs.push_back(MainController::openSceneEvent.Add([this](SceneType t) { scenes.push_back(t); }));
        subs.push_back(
            MainController::noticeEvent.Add([this](const std::string& m) { notices.push_back(m); }));
    }
    void TearDown() override {
        subs.clear();
        GameSceneFixture::TearDown();
    }

    GamePlayScene* View() const { return scene().FindObjectOfType<GamePlayScene>(); }
    LevelManager* Loader() const { return scene().FindObjectOfType<LevelManager>(); }
    Text* HudText(const char* path) const {
        GameObject* g = View() ? View()->gameObject().Find(path) : nullptr;
        return g ? g->GetComponent<Text>() : nullptr;
    }
    // Puts the level's hero a few steps before the finish house and walks it in; the house stops the hero
    // and the hero's win pose ends the level.
    void WalkToTheFinish() {
        GameObject* level = Loader()->level();
        ASSERT_NE(level, nullptr);
        GameObject* hero = level->Find("hero");
        ASSERT_NE(hero, nullptr);
        auto* home = level->Find("finish")->GetComponent<ObjectHome>();
        ASSERT_NE(home, nullptr);
        const Vec3 at = home->transform().position();
        auto* body = hero->GetComponent<Rigidbody2D>();
        body->SetPosition({at.x - 4, at.y + 0.05f});
        body->SetVelocity({});
        ASSERT_TRUE(RunUntil([&] {
            if (!home->finished())
                InputController::rightAction.Raise();
            return home->finished();
        }));
    }

    Scene& scene() const { return Scene::Get(); }
    std::vector<std::string> phases;
    std::vector<std::string> interstitials;
    std::vector<SceneType> scenes;
    std::vector<std::string> notices;
    std::vector<Subscription> subs;
};

TEST_F(LevelPlayScenarioTest, TheFirstLevelPlaysToItsFinishAndTheNextLevelFollows) {
    // A test mapping to a level that does not exist: the configured level loads instead.
    RemoteConfig::testLevels["1-0"] = "1-0-experimental";
    RemoteConfig::showIntersNextLevel = true;
    LogCapture log;
    OpenGameScene();

    ASSERT_TRUE(RunUntil([&] { return phases.size() == 2; }));
    EXPECT_EQ(phases, (std::vector<std::string>{"LevelReady", "Ready"}));
    EXPECT_EQ(MainModel::gameInfo->levelPath, "1-0");
    EXPECT_EQ(Loader()->level()->name(), "level-1-0");
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "level-1-0-experimental"));
    EXPECT_EQ(View()->maxPoint(), 3);

    // Two coin pickups and a star, through the rules; the HUD counts them up.
    GameController::UpdateCoin(3);
    Step(10);
    GameController::UpdateCoin(2);
    GameController::UpdatePoint(1, 0, Vec3(2, -1, 0), 1);
    Step(60);
    EXPECT_EQ(View()->currentCoinDisplay(), 15);
    EXPECT_EQ(HudText("hud/live-stick-panel/level-coin/level-coin-text")->text, "15");
    Image* firstSlot =
        View()->gameObject().Find("hud/live-stick-panel/points/points/star-0")->GetComponent<Image>();
    Image* lastSlot =
        View()->gameObject().Find("hud/live-stick-panel/points/points/star-2")->GetComponent<Image>();
    EXPECT_EQ(firstSlot->color, View()->m_colorStars[0]) << "the star landed in the first slot";
    EXPECT_EQ(lastSlot->color, View()->m_colorStars[1]);

    const int coinsBefore = MainModel::totalCoin;
    WalkToTheFinish();
    ASSERT_TRUE(RunUntil([&] { return !interstitials.empty(); }, 120));
    EXPECT_EQ(MainModel::totalCoin, coinsBefore + 15) << "the coins the HUD showed are the coins credited";
    EXPECT_EQ(config->mapLevel(), 1) << "the frontier moved past the level";
    EXPECT_EQ(interstitials, std::vector<std::string>{"PLAY"});
    EXPECT_EQ(MainModel::gameInfo->level, 1);

    // The next level stands in a fresh level view.
    ASSERT_TRUE(RunUntil([&] { return phases.size() == 4; }));
    EXPECT_EQ(scenes.back(), SceneType::Game);
    ASSERT_NE(Loader(), nullptr);
    ASSERT_NE(Loader()->level(), nullptr);
    EXPECT_EQ(Loader()->level()->name(), "level-1-1");
    EXPECT_FALSE(log.Contains(LogLevel::Error, "level-1-1"));
}

TEST_F(LevelPlayScenarioTest, ALevelWithoutItsFileOpensTheHomeViewWithANotice) {
    config->config.worlds[0].levels[0].levelPath = "1-0-missing";
    LogCapture log;
    OpenGameScene();
    ASSERT_TRUE(RunUntil([&] { return !scenes.empty() && scenes.back() == SceneType::Home; }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "level-1-0-missing"));
    EXPECT_EQ(notices, std::vector<std::string>{GameConstant::MESSAGE_LEVEL_NOT_LOADED})
        << "the notice strip tells the player";
}

TEST_F(LevelPlayScenarioTest, AWinOnABackToHomeLevelOpensTheHomeViewWithTheWinInterstitial) {
    // No daily reward waits at home (one would take the place of the win interstitial).
    Storage::Current().SetInt("daily-rewards-count", 6);
    RemoteConfig::levelBackToMain = 0;
    RemoteConfig::showIntersNextLevel = false;
    OpenGameScene();
    ASSERT_TRUE(RunUntil([&] { return phases.size() == 2; }));
    SceneTransition* overlay = scene().FindObjectOfType<SceneTransition>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isClose()) << "the cover opened before the level was announced ready";

    WalkToTheFinish();
    ASSERT_TRUE(RunUntil([&] { return !scenes.empty() && scenes.back() == SceneType::Home; }, 240));
    EXPECT_EQ(interstitials, std::vector<std::string>{"WIN_LEVEL"});
    EXPECT_TRUE(overlay->isClose()) << "the screen was covered before the view changed";
    EXPECT_TRUE(MainModel::levelResult->isComplete);
    EXPECT_EQ(MainModel::levelResult->fakeLevelIndex, 0);
}

// The level's opening drawn headless from the game's art, saved as level-screenshots/level-view.png in the
// build folder: the ground shows its dirt texture, the hero its skin, the HUD its avatar picture.
TEST_F(LevelPlayScenarioTest, TheLevelViewDrawsTheLevelUnderItsHud) {
    OpenGameScene();
    ASSERT_TRUE(RunUntil([&] { return phases.size() == 2; }));
    GameController::UpdateCoin(4);
    GameController::UpdatePoint(1, 0, std::nullopt, 0);
    Step(60);

    auto renderer = SdlRenderer::CreateOffscreen({1280, 720});
    ASSERT_NE(renderer, nullptr);
    const Color clear = RenderSystem::Install().clearColor;
    for (int frame = 0; frame < 3; ++frame) {
        renderer->BeginFrame(clear);
        Input::BeginFrame();
        Engine::Tick(1.f / 60, renderer.get());
        if (frame < 2)
            renderer->EndFrame();
    }
    const std::string path = "level-screenshots/level-view.png";
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    renderer->EndFrame();

    PngPixels png(path);
    ASSERT_TRUE(png.Loaded());
    using Rgb = PngPixels::Rgb;
    auto count = [&](int x0, int y0, int x1, int y1, auto match) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += match(png.At(x, y)) ? 1 : 0;
        return n;
    };
    auto nearAny = [](std::vector<Rgb> palette, int tolerance) {
        return [palette = std::move(palette), tolerance](Rgb c) {
            return std::any_of(palette.begin(), palette.end(),
                               [&](const Rgb& p) { return PngPixels::Near(c, p, tolerance); });
        };
    };
    // The sky picture fills the top of the screen.
    const Rgb sky = png.At(640, 240);
    EXPECT_TRUE(sky.b > sky.r + 40 && sky.b > sky.g) << sky.r << "," << sky.g << "," << sky.b;
    // Under the hero's feet the ground is the dirt tile: its earth tones and pebbles, not one flat colour.
    const auto dirt = nearAny({{110, 74, 46}, {123, 84, 52}, {101, 66, 40}, {92, 60, 36}, {130, 96, 63}}, 16);
    const int band = (860 - 420) * (700 - 560);
    EXPECT_GT(count(420, 560, 860, 700, dirt), band / 2) << "the ground is drawn from ground/dirt";
    std::set<std::tuple<int, int, int>> groundColours;
    for (int y = 560; y < 700; y += 2)
        for (int x = 420; x < 860; x += 2) {
            const Rgb c = png.At(x, y);
            groundColours.insert({c.r, c.g, c.b});
        }
    EXPECT_GT(groundColours.size(), 40u) << "a texture, not a flat fill";
    // Around the hero's head bone the face is the skin tone of its pictures.
    const auto skin = nearAny({{241, 194, 125}, {247, 218, 170}, {213, 170, 109}}, 22);
    auto* figure = Loader()->level()->Find("hero")->GetComponentInChildren<SkeletonAnimation>();
    ASSERT_NE(figure, nullptr);
    const Vec2 head = figure->BoneWorldPosition("head");
    const Vec3 at = Camera::main()->WorldToScreen({head.x, head.y, 0});
    const int hx = int(at.x), hy = int(at.y);
    EXPECT_GT(count(std::max(0, hx - 30), std::max(0, hy - 40), std::min(1280, hx + 30),
                    std::min(720, hy + 5), skin),
              25)
        << "the hero is drawn from hero/head-* (head at " << hx << "," << hy << ")";
    // The HUD's avatar shows the current skin's face.
    const Canvas* hud = View()->gameObject().Find("hud")->GetComponent<Canvas>();
    const float s = hud->scaleFactor();
    EXPECT_GT(count(int(60 * s), int(70 * s), int(140 * s), int(150 * s), skin), 200) << "the avatar picture";
    // Drawn art, not shapes: a picture of many thousands of colours.
    std::set<int> colours;
    for (int y = 0; y < png.Height(); ++y)
        for (int x = 0; x < png.Width(); ++x) {
            const Rgb c = png.At(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 3000u);
    int white = 0;
    for (int y = int(140 * s); y < int(200 * s); ++y)
        for (int x = int(300 * s); x < int(500 * s); ++x)
            white += PngPixels::Near(png.At(x, y), {255, 255, 255}, 40);
    EXPECT_GT(white, 20) << "the coin count is drawn";
}

TEST_F(LevelPlayScenarioTest, EscapeIsTheBackButtonOfEachView) {
    std::vector<PopupType> popups;
    subs.push_back(MainController::openPopupEvent.Add([&](PopupType t, bool) { popups.push_back(t); }));
    auto press = [this] {
        Input::QueueKey(Key::Escape, true, InputSource::Keyboard);
        Input::BeginFrame();
        Step();
        Input::QueueKey(Key::Escape, false, InputSource::Keyboard);
        Input::BeginFrame();
        Step();
    };
    OpenGameScene();
    ASSERT_TRUE(RunUntil([&] { return phases.size() == 2; }));

    // In a level: the pause button, once a pause panel can be opened; a popup on top is closed first.
    LogCapture log;
    press();
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "No pause panel"));
    MainController::canOpenPopup = [](PopupType t) { return t == PopupType::Pause; };
    bool popupOnTop = true;
    MainController::closeTopPopup = [&] { return std::exchange(popupOnTop, false); };
    press();
    EXPECT_TRUE(popups.empty()) << "the popup on top was closed instead";
    press();
    EXPECT_EQ(popups, std::vector<PopupType>{PopupType::Pause});

    // At home: a first press asks, a second one quits.
    MainController::OpenScene(SceneType::Home);
    ASSERT_TRUE(RunUntil([&] { return MainModel::currentSceneType == SceneType::Home && !Loader(); }));
    notices.clear();
    press();
    EXPECT_EQ(notices, std::vector<std::string>{BackKeyHandler::MESSAGE_QUIT});
    EXPECT_FALSE(Runner::QuitRequested());
    press();
    EXPECT_TRUE(Runner::QuitRequested());
}
