#include "hero/HeroFixture.h"
#include "core/GameUtils.h"
#include <cstdio>
using namespace platform;
TEST_F(HeroFixture, Probe) {
    LoadTraining();
    for (int i = 0; i < 40; ++i) {
        Frame();
        if (i % 5 == 0) printf("f%d pos %.3f %.3f v %.3f %.3f ground %d state %s anim %s hp %d\n", i, Pos().x, Pos().y, body->velocity().x, body->velocity().y, stats->isGround(), GameUtils::NameOf(State()).c_str(), stats->m_animator->CurrentState().c_str(), STGameModel::hp());
    }
    held = MoveDirection::Right;
    for (int i = 0; i < 30; ++i) { Frame(); if (i%5==0) printf("run pos %.3f %.3f v %.3f %.3f anim %s scale %.1f\n", Pos().x, Pos().y, body->velocity().x, body->velocity().y, stats->m_animator->CurrentState().c_str(), hero->transform().localScale().x); }
    InputController::jumpAction.Raise();
    for (int i = 0; i < 60; ++i) { Frame(); if (i%5==0) printf("jump pos %.3f %.3f v %.3f %.3f anim %s g %d\n", Pos().x, Pos().y, body->velocity().x, body->velocity().y, stats->m_animator->CurrentState().c_str(), stats->isGround()); }
}
