#pragma once
// Hittable objects and monsters built in code on the fixed 60 Hz test clock: a body with a box collider, an
// optional hit-point bar (the group, the red bar and the white "hp-progress-white" bar) and a centre child.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GameRegistration.h"
#include "enemies/STObjectInteractive.h"
#include "level/DamageDealerInfo.h"
#include "level/GameController.h"
#include "platform/app/EngineRegistration.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

class EnemyFixture : public EngineFixture {
protected:
    static constexpr float FRAME = 1.f / 60.f;

    void SetUp() override {
        EngineFixture::SetUp();
        platform::RegisterEngineComponents();
        RegisterGameComponents();
    }

    // A template of a hittable of class T at the origin; `withBar` adds the bar group (hidden until hit).
    template <class T> T* MakeTemplate(platform::GameObject*& root, bool withBar) {
        using namespace platform;
        root = Scene::Get().CreateTemplateObject("target");
        auto* body = root->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        root->AddComponent<BoxCollider2D>()->SetSize(Vec2(1, 1));
        GameObject* c = Scene::Get().CreateTemplateObject("center", root);
        T* hittable = root->AddComponent<T>();
        hittable->center = &c->transform();
        if (withBar) {
            GameObject* group = Scene::Get().CreateTemplateObject("hp", root);
            group->SetActive(false);
            GameObject* white = Scene::Get().CreateTemplateObject(STObjectInteractive::HP_WHITE_NAME, group);
            white->AddComponent<SpriteRenderer>()->size = Vec2(STObjectInteractive::MAX_WIDTH_PROGRESS, 0.1f);
            GameObject* red = Scene::Get().CreateTemplateObject("hp-progress", group);
            auto* redBar = red->AddComponent<SpriteRenderer>();
            redBar->size = Vec2(STObjectInteractive::MAX_WIDTH_PROGRESS, 0.1f);
            hittable->healthProgress = redBar;
        }
        return hittable;
    }
    template <class T> T* Spawn(const platform::GameObject& source, platform::Vec2 at = {}) {
        platform::InstantiateOptions options;
        options.worldPosition = platform::Vec3(at.x, at.y, 0);
        platform::GameObject* g = platform::Instantiate(source, options);
        return g ? g->GetComponent<T>() : nullptr;
    }

    // A record whose attacker stands at `from` (tagged "Player" when `hero`).
    std::shared_ptr<DamageDealerInfo> Record(int damage, platform::Vec2 from, bool hero = true) {
        platform::GameObject* attacker = platform::CreateObject("attacker");
        if (hero)
            attacker->SetTag("Player");
        attacker->transform().SetPosition(platform::Vec3(from.x, from.y, 0));
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = damage;
        info->attacker = &attacker->transform();
        return info;
    }

    void Seconds(float s) { Step(int(s / FRAME + 0.5f), FRAME); }
};
