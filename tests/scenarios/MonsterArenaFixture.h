#pragma once
// A walled floor for one monster from its shipped template with the real hero, on the fixed test clock, and
// the hero's hits and the level's monster-dead events the monster scenarios count.
#include <any>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "enemies/STEnemyBullet.h"
#include "enemies/STObjectMonster.h"
#include "hero/HeroFixture.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"

class MonsterArenaFixture : public HeroFixture {
protected:
    void TearDown() override {
        STGameModel::immunity = false;
        HeroFixture::TearDown();
    }
    // A floor 200 m wide whose top is at y = 0, walls at x = -10 and x = 10, the hero far to the left
    // beyond the wall, and one monster from its template at (`x`, `y`); `beforeWake` may change its fields
    // before its creation steps run.
    template <class T>
    T* InArena(const char* kind, float x, float scaleX = 1, float y = 0,
               const std::function<void(platform::GameObject&)>& beforeWake = nullptr) {
        LoadTraining();
        Solid(platform::Vec2(0, -50), platform::Vec2(200, 100));
        Solid(platform::Vec2(-10.5f, 5), platform::Vec2(1, 10));
        Solid(platform::Vec2(10.5f, 5), platform::Vec2(1, 10));
        Place(platform::Vec2(-80, 1));
        platform::InstantiateOptions options;
        options.parent = level;
        options.worldPosition = platform::Vec3(x, y, 0);
        options.active = false; // it takes its facing from its scale when it wakes
        platform::GameObject* m = platform::Instantiate(*platform::Templates::Get(kind), options);
        m->transform().SetLocalScale(platform::Vec3(scaleX, std::fabs(scaleX), 1));
        if (beforeWake)
            beforeWake(*m);
        m->SetActive(true);
        Listen(GameController::monsterDeadEvent,
               [this](const platform::Ref<platform::GameObject>& g) { dead.push_back(g->name()); });
        return m->GetComponent<T>();
    }
    void Solid(platform::Vec2 at, platform::Vec2 size) {
        platform::GameObject* g = CreateObject("solid", level);
        g->transform().SetPosition(platform::Vec3(at.x, at.y, 0));
        g->AddComponent<platform::BoxCollider2D>()->SetSize(size);
    }
    std::shared_ptr<DamageDealerInfo> HeroHit(int damage) {
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = damage;
        info->attacker = &hero->transform();
        return info;
    }
    // Hero hits until the monster is down; then frames until its object is gone (false when it stays).
    bool KillAndWaitGone(STObjectMonster* m) {
        platform::Ref<platform::GameObject> g(&m->gameObject());
        for (int i = 0; i < 20 && !m->isDead(); ++i)
            platform::SendMessage(m->gameObject(), "OnHit", std::any(HeroHit(25)));
        return FramesUntil([&] { return !g; }, 60 * 4);
    }
    // How many of each kind the shipped levels place, loading each in turn; every monster there is one of
    // `kinds` under its template's name, which is what daily missions count.
    std::map<std::string, int> MonstersPlaced(const std::vector<std::string>& levels,
                                              const std::set<std::string>& kinds) {
        std::map<std::string, int> met;
        for (const std::string& name : levels) {
            SCOPED_TRACE(name);
            LoadLevel(name);
            for (const STObjectMonster* m : scene().FindObjectsOfType<STObjectMonster>()) {
                EXPECT_TRUE(kinds.count(m->gameObject().name())) << "daily missions count by this name";
                ++met[m->gameObject().name()];
            }
            platform::Destroy(level);
            Step();
        }
        return met;
    }
    std::string Playing(STObjectMonster* m) { return m->skeleton->CurrentAnimationName(0); }
    std::vector<STEnemyBullet*> Bullets() { return scene().FindObjectsOfType<STEnemyBullet>(); }

    std::vector<std::string> dead;
};
