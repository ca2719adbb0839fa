#pragma once
// The shipped level view ("game-view") over the packed content, a fresh profile and the shipped
// configuration, for tests of its HUD and strip. The view is built for a run the test chooses; the test
// drives the hub (the level template itself is not needed, and may be missing).
#include "platform/util/ContentPaths.h"
#include <memory>
#include <string>
#include <vector>

#include "core/ConfigLoader.h"
#include "core/EncryptedBundleProvider.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "level/GameController.h"
#include "level/GamePlayScene.h"
#include "level/LevelManager.h"
#include "level/LevelPlayHooks.h"
#include "level/LevelRegistration.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/device/Device.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

class LevelViewFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::Storage::SetCurrent(platform::SqliteKvStore::OpenInMemory());
        platform::Device::ResetForTests();
        platform::Device::SetScreenSize(1280, 720);
        platform::RegisterEngineComponents();
        EncryptedBundleProvider::Register();
        RegisterLevelComponents();
        auto init = platform::Assets::InitializeAsync(platform::BuildContentDir());
        Step();
        ASSERT_TRUE(init->Succeeded()) << init->Error();
        config = platform::CreateObject("config")->AddComponent<ConfigLoader>();
        ASSERT_TRUE(config->LoadFromFolder(platform::SourceContentDir()));
    }
    void TearDown() override {
        subs.clear();
        platform::Device::ResetForTests();
        EngineFixture::TearDown();
        platform::Storage::SetCurrent(nullptr);
    }

    // The level view of a run of (world, level), built and first enabled.
    GamePlayScene& OpenView(int world, int level, PlayMode mode = PlayMode::Normal) {
        MainModel::InitGameInfo(level, world, mode);
        auto op = platform::TemplateAssets::InstantiateAsync("game-view");
        Step();
        EXPECT_TRUE(op->Succeeded()) << op->Error();
        view = op->instance.Get()->GetComponent<GamePlayScene>();
        // The test drives the hub itself: no level is loaded under the view.
        if (LevelManager* loader = view->gameObject().GetComponentInChildren<LevelManager>())
            platform::Destroy(loader);
        return *view;
    }
    platform::GameObject* Part(const std::string& path) const { return view->gameObject().Find(path); }
    template <class T> T* PartAs(const std::string& path) const {
        platform::GameObject* g = Part(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    // Runs frames of 1/60 s until `seconds` of game time have passed.
    void RunFor(double seconds) {
        const double end = platform::Time::time() + seconds - 1e-6;
        while (platform::Time::time() < end)
            Step();
    }
    template <class... A, class F> void Listen(platform::Event<A...>& event, F&& fn) {
        subs.push_back(event.Add(std::forward<F>(fn)));
    }

    ConfigLoader* config = nullptr;
    GamePlayScene* view = nullptr;
    std::vector<platform::Subscription> subs;
};
