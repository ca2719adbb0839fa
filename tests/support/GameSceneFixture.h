#pragma once
// The engine on the packed content and the shipped configuration, on the fixed test clock: the base of the
// scenarios that play a level (the real game scene and hero) and of the tests that place level objects.
#include <gtest/gtest.h>

#include "GameRegistration.h"
#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "level/LevelManager.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/template/Templates.h"
#include "platform/util/ContentPaths.h"
#include "support/EngineFixture.h"

class GameSceneFixture : public EngineFixture {
protected:
    // The engine with the packed content on an in-memory store, fresh input and device state, and nothing
    // in the scene.
    void StartEngine() {
        using namespace platform;
        EngineFixture::SetUp();
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        Input::ResetForTests();
        Device::ResetForTests();
        RegisterEngineComponents();
        RegisterGameComponents();
        auto init = Assets::InitializeAsync(BuildContentDir());
        Step();
        ASSERT_TRUE(init->Succeeded()) << init->Error();
    }
    // The engine with a 1280x720 screen and the shipped configuration loaded; interstitials close at once.
    // No scene is open yet.
    void StartGame() {
        using namespace platform;
        ASSERT_NO_FATAL_FAILURE(StartEngine());
        Device::SetScreenSize(1280, 720);
        config = CreateObject("services")->AddComponent<ConfigLoader>();
        ASSERT_TRUE(config->LoadFromFolder(SourceContentDir()));
        AdsHooks::showInterstitial = [](const std::string&, const AdsHooks::Action& next) { next(); };
        GameController::lastResult = "none";
    }
    // The game scene as the loading screen activates it, with the cover overlay beside its switcher.
    void OpenGameScene() {
        auto game = platform::TemplateAssets::LoadSceneAsync("game", true);
        auto overlay = platform::TemplateAssets::InstantiateAsync("scene-transition");
        Step();
        ASSERT_TRUE(game->Succeeded()) << game->Error();
        ASSERT_TRUE(overlay->Succeeded()) << overlay->Error();
    }
    // Opens level `level` of world `world` (both from 0); fatal failures stop the caller's test when it is
    // wrapped in ASSERT_NO_FATAL_FAILURE.
    void OpenLevel(int level, int world) {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        MainModel::InitGameInfo(level, world, PlayMode::Normal);
        OpenGameScene();
    }
    // Opens level `level` of world `world` and waits for its hero; the run gets bonus hearts for revivals.
    // Returns the hero, or null (with a failure) when the level does not stand.
    platform::GameObject* OpenLevelWithHero(int level, int world) {
        OpenLevel(level, world);
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        EXPECT_TRUE(RunUntil([&] { return Level() && Level()->Find("hero"); }, 300));
        EXPECT_EQ(Level() ? Level()->name() : "",
                  "level-" + std::to_string(world + 1) + "-" + std::to_string(level));
        MainModel::totalHeart = 5;
        return Level() ? Level()->Find("hero") : nullptr;
    }
    void TearDown() override {
        platform::Input::ResetForTests();
        platform::Device::ResetForTests();
        EngineFixture::TearDown();
        platform::Storage::SetCurrent(nullptr);
    }
    template <class Pred> bool RunUntil(Pred done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Step(1, 1.f / 60);
        }
        return done();
    }
    // A copy of the template at `address` standing at `at`.
    platform::GameObject* Place(const char* address, platform::Vec2 at) {
        const platform::GameObject* source = platform::Templates::Get(address);
        EXPECT_NE(source, nullptr) << address;
        platform::GameObject* g = source ? platform::Instantiate(*source) : nullptr;
        if (g)
            g->transform().SetPosition({at.x, at.y, 0});
        return g;
    }
    // A small box body of the given tag dropped at `at`.
    platform::GameObject* Body(const char* tag, platform::Vec2 at) {
        platform::GameObject* g = platform::CreateObject(tag);
        g->SetTag(tag);
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<platform::Rigidbody2D>();
        g->AddComponent<platform::BoxCollider2D>()->SetSize({0.8f, 0.8f});
        return g;
    }
    // A solid floor `width` metres wide whose top is at y = 0.
    static void LayFloor(float width = 60) {
        platform::GameObject* floor = platform::CreateObject("floor");
        floor->AddComponent<platform::BoxCollider2D>()->SetSize({width, 1});
        floor->transform().SetPosition({0, -0.5f, 0});
    }
    platform::GameObject* Level() const {
        LevelManager* loader = platform::Scene::Get().FindObjectOfType<LevelManager>();
        return loader ? loader->level() : nullptr;
    }
    ConfigLoader* config = nullptr;
};
