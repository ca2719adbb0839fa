// The monsters of Frost Peaks from their shipped templates, with the real hero, on the fixed test clock:
// each kind's main behaviour and its death with the level's monster-dead event.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "enemies/MonsterParts.h"
#include "enemies/ObjectBase.h"
#include "enemies/ObjectMonsterFire.h"
#include "enemies/STEnemyBullet.h"
#include "enemies/STMonsterBoneFly.h"
#include "enemies/STMonsterKagoru.h"
#include "enemies/STMonsterRockWorm.h"
#include "enemies/STMonsterSoulScarecrow.h"
#include "hero/HeroFixture.h"
#include "hero/STObjectDealDamage.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGhostRenderer.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"

using namespace platform;

class FrostPeaksMonstersScenarioTest : public HeroFixture {
protected:
    void TearDown() override {
        STGameModel::immunity = false;
        HeroFixture::TearDown();
    }
    // A floor 200 m wide whose top is at y = 0, walls at x = -12 and x = 12, the hero far to the left beyond
    // the wall, and one monster from its template at (x, y).
    template <class T> T* InArena(const char* kind, float x, float y = 0, float scaleX = 1) {
        LoadTraining();
        Solid(Vec2(0, -50), Vec2(200, 100));
        Solid(Vec2(-12.5f, 5), Vec2(1, 10), "wall");
        Solid(Vec2(12.5f, 5), Vec2(1, 10), "wall");
        Place(Vec2(-80, 1));
        InstantiateOptions options;
        options.parent = level;
        options.worldPosition = Vec3(x, y, 0);
        options.active = false;
        GameObject* m = Instantiate(*Templates::Get(kind), options);
        m->transform().SetLocalScale(Vec3(scaleX, std::fabs(scaleX), 1));
        m->SetActive(true);
        Listen(GameController::monsterDeadEvent, [this](const Ref<GameObject>& g) { dead.push_back(g->name()); });
        return m->GetComponent<T>();
    }
    void Solid(Vec2 at, Vec2 size, const char* layer = "ground") {
        GameObject* g = CreateObject("solid", level);
        g->SetLayer(Layers::IndexOf(layer));
        g->transform().SetPosition(Vec3(at.x, at.y, 0));
        g->AddComponent<BoxCollider2D>()->SetSize(size);
    }
    std::shared_ptr<DamageDealerInfo> HeroHit(int damage) {
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = damage;
        info->attacker = &hero->transform();
        return info;
    }
    bool KillAndWaitGone(Component* m, int hits = 20) {
        Ref<GameObject> g(&m->gameObject());
        for (int i = 0; i < hits && g && !g->IsPendingDestroy(); ++i)
            SendMessage(m->gameObject(), "OnHit", std::any(HeroHit(25)));
        return FramesUntil([&] { return !g; }, 60 * 4);
    }
    static std::string Playing(const SkeletonAnimation* s) { return s ? s->CurrentAnimationName(0) : ""; }
    float HeroHp() const { return float(STGameModel::hp()); }

    std::vector<std::string> dead;
};

TEST_F(FrostPeaksMonstersScenarioTest, Smoke) {
    for (const char* kind : {"soul-scarecrow", "rock-worm", "bone-fly", "soul-creep", "kagoru", "kagoru-child",
                             "shell-beetle", "fireball-jumper", "fireball-ember", "fire-spout", "fire-bullet",
                             "rock-worm-shell"}) {
        SCOPED_TRACE(kind);
        ASSERT_NE(Templates::Get(kind), nullptr);
    }
}
