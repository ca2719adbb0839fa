/*
 * Drives the hero through a jump with left held, a double jump, a dash and a hurt, printing
 * position, velocity and state every few frames as a trace to read. No printed value is checked;
 * only the fixture's own assertions, in loading and settling, can fail it.
 */
#include "hero/HeroFixture.h"
#include "core/GameUtils.h"
#include <cstdio>
using namespace platform;
TEST_F(HeroFixture, Probe) {
    LoadTraining();
    Frames(5);
    auto p = [this](const char* tag) { printf("%s t %.3f pos %.3f %.3f v %.3f %.3f g %d w %d st %s an %s sx %.1f hp %d imm %d blink %d\n", tag, Time::time(), Pos().x, Pos().y, body->velocity().x, body->velocity().y, stats->isGround(), stats->isWall(), GameUtils::NameOf(State()).c_str(), stats->m_animator->CurrentState().c_str(), hero->transform().localScale().x, STGameModel::hp(), STGameModel::immunity, stats->isBlink()); };
    Place(Vec2(-11.55f, 5)); held = MoveDirection::Left; Frames(13);
    InputController::jumpAction.Raise();
    for (int i = 0; i < 20; ++i) { Frame(); if (i%2==0) p("wj"); }
    held = MoveDirection::None;
    Settle();
    // double jump
    InputController::jumpAction.Raise(); Frames(24); p("apex1");
    InputController::jumpAction.Raise(); 
    for (int i = 0; i < 60; ++i) { Frame(); if (i%6==0) p("dj"); }
    Settle();
    // dash
    controller->OnActivateDash(true);
    held = MoveDirection::Right; Frames(2); held = MoveDirection::None; Frames(2);
    p("predash");
    // The press is accepted only because OnActivateDash(true) was called first; until then a hero
    // refuses to dash.
    InputController::dashAction.Raise();
    for (int i = 0; i < 40; ++i) { Frame(); if (i%4==0) p("dash"); }
    // hurt
    Settle();
    Hit(30, Pos() + Vec2(1, 0));
    for (int i = 0; i < 150; ++i) { Frame(); if (i%8==0) p("hurt"); }
}
