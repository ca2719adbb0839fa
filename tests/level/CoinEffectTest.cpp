// Coin texts and bursts: what each text shows and how many units reach the level's coins.
#include "level/CoinEffect.h"

#include "core/MainModel.h"
#include "level/CoinSingleEffect.h"
#include "level/GameController.h"
#include "level/LevelRegistration.h"
#include "platform/app/EngineRegistration.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "support/EngineFixture.h"

using namespace platform;

// Runs the coin effects inside a real scene, with the engine's and the level's components
// registered before a test adds them to objects. Shown() passes over the inactive template from
// CoinText(), so it lists just the texts a burst has spawned.
class CoinEffectTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterEngineComponents();
        RegisterLevelComponents();
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
    }
    // One coin text: a world text with a picture beside it, kept inactive as a template is.
    GameObject* CoinText() {
        GameObject* text = CreateObject("coin-text");
        text->AddComponent<TextRenderer>();
        text->AddComponent<CoinSingleEffect>();
        CreateObject("coin", text)->AddComponent<ShapeRenderer>();
        text->SetActive(false);
        return text;
    }
    // The texts shown so far, in the order they appeared.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (CoinSingleEffect* e : Scene::Get().FindObjectsOfType<CoinSingleEffect>())
            texts.push_back(e->GetComponent<TextRenderer>()->text);
        return texts;
    }
};

TEST_F(CoinEffectTest, ACoinTextShowsItsCoinsAndCreditsItsUnitsAtOnce) {
    MainModel::extraCoin = 2;
    GameObject* parent = CreateObject("level");
    GameObject* text = CoinText();
    text->GetComponent<CoinSingleEffect>()->Init(5, Vec3(3, 1, 0), parent);
    // A unit is worth 3 coins plus extraCoin, so 5 units at extra 2 read 5 x (3 + 2) = 25, while
    // levelCoin takes the bare 5 units.
    EXPECT_EQ(text->GetComponent<TextRenderer>()->text, "+25");
    EXPECT_EQ(MainModel::gameInfo->levelCoin, 5);
    EXPECT_EQ(text->parent(), parent);
    Ref<GameObject> alive = text;
    Step(50); // rises for half a second, fades for another half
    // 50 steps at 60 a second are about 0.83 s: the rise by one unit, from y 1 to 2, is over and
    // the fade still runs. The 20 steps after it pass the full second.
    EXPECT_NEAR(text->transform().position().y, 2, 1e-3f);
    Step(20);
    EXPECT_FALSE(alive);
}

TEST_F(CoinEffectTest, ABurstCreditsEveryUnitInTextsOfAtMostAHundredCoins) {
    struct Case {
        int units, extraCoin;
        std::vector<std::string> texts;
    };
    // A text carries whole units. At 3 coins a unit, 33 units make +99, so 40 units split into 33
    // and 7 (+21); at 5 coins, 20 units reach exactly +100.
    const Case cases[] = {
        {40, 0, {"+99", "+21"}},
        {100, 0, {"+99", "+99", "+99", "+3"}},
        {10, 2, {"+50"}},
        {25, 2, {"+100", "+25"}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " units at extra " << c.extraCoin);
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
        MainModel::extraCoin = c.extraCoin;
        GameObject* burst = CreateObject("burst");
        auto* effect = burst->AddComponent<CoinEffect>();
        effect->m_coinEffect = CoinText();
        Ref<GameObject> burstRef = burst;
        effect->Init(c.units, CreateObject("level"));
        // Four texts take 49 steps, about 0.82 s, so the first one is still alive when Shown() is
        // compared.
        Step(12 * int(c.texts.size()) + 1); // 0.2 s between texts
        EXPECT_EQ(Shown(), c.texts);
        EXPECT_EQ(MainModel::gameInfo->levelCoin, c.units);
        EXPECT_FALSE(burstRef) << "the burst removes itself";
        Step(70);
        EXPECT_TRUE(Shown().empty());
    }
}
