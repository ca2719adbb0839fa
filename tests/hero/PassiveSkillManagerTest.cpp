// Passive skills on the hero's creation and during a level, and the magnet's pulse.
#include "hero/HeroFixture.h"

#include "hero/MagnetEffect.h"
#include "hero/PassiveSkillManager.h"
#include "platform/physics/CircleCollider2D.h"

using namespace platform;

// Each row starts a fresh level with its own list of upgrades. Where a list holds both the plain
// and the X2 form of a skill, the later entry replaces the earlier: HEALTH then HEALTH_X2 gives
// 30, not 40, and the reverse order gives 10.
TEST_F(HeroFixture, BoughtSkillsSetTheBonusesMagnetAndDetectorWithTheLaterNameWinning) {
    struct Case {
        std::vector<std::string> upgrades;
        int extraHP, extraCoin, extraDamage;
        float magnetRadius; // 0: magnet inactive
        bool detector;
        bool lightning;
    };
    // The last row puts an unknown name second: it must be passed over without stopping the
    // entries after it.
    const Case cases[] = {
        {{}, 0, 0, 0, 0, false, false},
        {{"MAGNET"}, 0, 0, 0, 3, false, false},
        {{"MAGNET", "MAGNET_X2"}, 0, 0, 0, 6, false, false},
        {{"MAGNET_X2", "MAGNET"}, 0, 0, 0, 3, false, false},
        {{"HEALTH", "HEALTH_X2"}, 30, 0, 0, 0, false, false},
        {{"HEALTH_X2", "HEALTH"}, 10, 0, 0, 0, false, false},
        {{"COIN_X2", "not-a-skill", "SHADOWSLASH", "STARS", "LIGHTNING"}, 0, 3, 10, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.upgrades));
        // The bonuses are statics that outlive a level, so they are cleared before each load.
        // Without this the 10 hit points of the sixth row would still count in the seventh, whose
        // list has no health entry.
        MainModel::extraHP = MainModel::extraCoin = MainModel::extraDamage = 0;
        MainModel::lightningInfo.reset();
        MainModel::unlockedUpgrades = c.upgrades;
        LoadTraining();
        EXPECT_EQ(MainModel::extraHP, c.extraHP);
        EXPECT_EQ(MainModel::extraCoin, c.extraCoin);
        EXPECT_EQ(MainModel::extraDamage, c.extraDamage);
        EXPECT_EQ(STGameModel::hp(), 200 + c.extraHP) << "created with the bonus hit points";
        GameObject* magnet = hero->FindChild("magnet");
        // The child exists in every row, bought or not; the skill only switches it on and sets its
        // radius.
        ASSERT_NE(magnet, nullptr);
        EXPECT_EQ(magnet->activeSelf(), c.magnetRadius > 0);
        EXPECT_EQ(magnet->tag(), "magnet");
        if (c.magnetRadius > 0) {
            EXPECT_FLOAT_EQ(magnet->GetComponent<CircleCollider2D>()->radius(), c.magnetRadius);
        }
        GameObject* detector = hero->FindChild("star-detector");
        ASSERT_NE(detector, nullptr);
        EXPECT_EQ(detector->activeSelf(), c.detector);
        EXPECT_EQ(MainModel::lightningInfo.has_value(), c.lightning);
        if (c.lightning) {
            EXPECT_EQ(MainModel::lightningInfo->lightningDamage, 20);
            EXPECT_FLOAT_EQ(MainModel::lightningInfo->lightningRadius, 4);
            EXPECT_EQ(MainModel::lightningInfo->bounceCount, 3);
            EXPECT_FLOAT_EQ(MainModel::lightningInfo->chainDelay, 0.1f);
            EXPECT_FLOAT_EQ(MainModel::lightningInfo->damageRatio, 0.5f);
        }
        Destroy(level);
        Step();
    }
}

TEST_F(HeroFixture, BonusesLastBeyondTheLevelAndAHealthUpgradeInALevelHealsAtOnce) {
    MainModel::unlockedUpgrades = {"HEALTH_X2"};
    LoadTraining();
    EXPECT_EQ(STGameModel::hp(), 230);
    Destroy(level);
    Step();
    MainModel::unlockedUpgrades = {"MAGNET"};
    LoadTraining();
    EXPECT_EQ(MainModel::extraHP, 30) << "a list without health leaves the bonus as it was";
    EXPECT_EQ(STGameModel::hp(), 230);
    Destroy(level);
    Step();

    // The 30 left from the first level is cleared by hand, so this hero starts at the plain 200
    // and the hit of 50 leaves 150.
    MainModel::extraHP = 0;
    MainModel::unlockedUpgrades.clear();
    LoadTraining();
    Hit(50, Pos());
    ASSERT_EQ(STGameModel::hp(), 150);
    MainModel::unlockedUpgrades.push_back("HEALTH");
    // The bonus of 10 lifts the maximum from 200 to 210 and the current hit points by the same
    // amount, 150 to 160, rather than filling them up. The call with false below adds nothing
    // more.
    GameController::UpdateUpgrades(true);
    EXPECT_EQ(STGameModel::MaxHp(), 210);
    EXPECT_EQ(STGameModel::hp(), 160);
    GameController::UpdateUpgrades(false);
    EXPECT_EQ(STGameModel::hp(), 160);
}

TEST_F(HeroFixture, TheMagnetPulseStaysUntilASecondAfterTheLastCoin) {
    LoadTraining();
    GameController::ActiveMagnet(); // the magnet pickup
    GameObject* magnet = hero->FindChild("magnet");
    ASSERT_TRUE(magnet->activeSelf());
    auto* effect = magnet->GetComponent<MagnetEffect>();
    GameObject* pulse = effect->m_effect.Get();
    ASSERT_NE(pulse, nullptr);
    EXPECT_FALSE(pulse->activeSelf());
    effect->EffecttCoolDown();
    EXPECT_TRUE(pulse->activeSelf());
    Frames(30);
    // The second call comes 0.5 s into the pulse and starts its second anew.
    effect->EffecttCoolDown();
    Frames(50);
    EXPECT_TRUE(pulse->activeSelf()) << "1.33 s after the first coin, 0.83 s after the last";
    // Now 62 frames, about 1.03 s, have passed since the second call, just over the limit.
    Frames(12);
    EXPECT_FALSE(pulse->activeSelf());
}
