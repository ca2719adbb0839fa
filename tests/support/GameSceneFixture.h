#pragma once
// The game scene opened on one level of the shipped configuration, with the real hero, on the fixed test
// clock: the base of the scenarios that play a level.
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
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/util/ContentPaths.h"
#include "support/EngineFixture.h"

class GameSceneFixture : public EngineFixture {
protected:
    // The engine with the packed content, an in-memory store, a 1280x720 screen and the shipped
    // configuration loaded; interstitials close at once. No scene is open yet.
    void StartGame() {
        using namespace platform;
        EngineFixture::SetUp();
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        Input::ResetForTests();
        Device::ResetForTests();
        Device::SetScreenSize(1280, 720);
        RegisterEngineComponents();
        RegisterGameComponents();
        auto init = Assets::InitializeAsync(BuildContentDir());
        Step();
        ASSERT_TRUE(init->Succeeded()) << init->Error();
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
    platform::GameObject* Level() const {
        LevelManager* loader = platform::Scene::Get().FindObjectOfType<LevelManager>();
        return loader ? loader->level() : nullptr;
    }
    ConfigLoader* config = nullptr;
};
