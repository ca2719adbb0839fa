#pragma once
// The hero on the training level, on the fixed 60 Hz test clock, with the level hub started as a level view
// starts it and the controls scripted frame by frame the way the level's controls raise them: a held
// direction every frame (or the release every frame), presses once.
#include "platform/util/ContentPaths.h"
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameRegistration.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "hero/HeroRegistration.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "hero/STPlayerController.h"
#include "hero/STPlayerStats.h"
#include "hero/STPlayerView.h"
#include "level/GameController.h"
#include "level/InputController.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

class HeroFixture : public EngineFixture {
protected:
    static constexpr float FRAME = 1.f / 60.f;

    void SetUp() override {
        EngineFixture::SetUp();
        platform::Storage::SetCurrent(platform::SqliteKvStore::OpenInMemory());
        platform::RegisterEngineComponents();
        RegisterGameComponents();
        RegisterHeroComponents();
        auto init = platform::Assets::InitializeAsync(platform::BuildContentDir());
        Step();
        ASSERT_TRUE(init->Succeeded());
        MainModel::extraHP = 0;
        MainModel::extraCoin = 0;
        MainModel::extraDamage = 0;
        MainModel::lightningInfo.reset();
        MainModel::unlockedUpgrades.clear();
        RemoteConfig::defaultHP = 200;
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
    }
    void TearDown() override {
        subs.clear();
        EngineFixture::TearDown();
        platform::Storage::SetCurrent(nullptr);
        MainModel::unlockedUpgrades.clear();
        MainModel::extraHP = 0;
    }

    // Starts the level as its view does, then puts the training level (with its hero) in the scene.
    void LoadTraining(const std::function<void()>& beforeHero = nullptr) {
        LoadLevel("level-training", beforeHero);
    }
    void LoadLevel(const std::string& address, const std::function<void()>& beforeHero = nullptr) {
        GameController::Init();
        if (beforeHero)
            beforeHero();
        const platform::GameObject* source = platform::Templates::Get(address);
        ASSERT_NE(source, nullptr);
        level = platform::Instantiate(*source);
        ASSERT_NE(level, nullptr);
        hero = level->FindChild("hero");
        ASSERT_NE(hero, nullptr);
        controller = hero->GetComponent<STPlayerController>();
        stats = hero->GetComponent<STPlayerStats>();
        view = hero->GetComponent<STPlayerView>();
        body = hero->GetComponent<platform::Rigidbody2D>();
        ASSERT_TRUE(controller && stats && view && body);
    }

    // One frame with the controls as a player holds them.
    void Frame() {
        if (held == MoveDirection::Left)
            InputController::leftAction.Raise();
        else if (held == MoveDirection::Right)
            InputController::rightAction.Raise();
        else
            InputController::releaseMove.Raise();
        Step(1, FRAME);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames until `done` holds (at most `limit`); false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    void Settle() {
        ASSERT_TRUE(
            FramesUntil([this] { return stats->isGround() && std::abs(body->velocity().y) < 0.01f; }));
    }
    void Place(platform::Vec2 p) {
        body->SetPosition(p);
        body->SetVelocity(platform::Vec2());
    }
    platform::Vec2 Pos() const { return body->position(); }
    STPlayerState State() const { return controller->State(); }

    // A hit from an attacker standing at `from`.
    std::shared_ptr<DamageDealerInfo> Hit(int damage, platform::Vec2 from) {
        platform::GameObject* attacker = platform::CreateObject("attacker");
        attacker->transform().SetPosition(platform::Vec3(from.x, from.y, 0));
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = damage;
        info->attacker = &attacker->transform();
        STGameController::HitPlayer(info);
        return info;
    }

    template <class... A, class F> void Listen(platform::Event<A...>& event, F&& fn) {
        subs.push_back(event.Add(std::forward<F>(fn)));
    }

    MoveDirection held = MoveDirection::None;
    std::vector<platform::Subscription> subs;
    platform::GameObject* level = nullptr;
    platform::GameObject* hero = nullptr;
    STPlayerController* controller = nullptr;
    STPlayerStats* stats = nullptr;
    STPlayerView* view = nullptr;
    platform::Rigidbody2D* body = nullptr;
};
