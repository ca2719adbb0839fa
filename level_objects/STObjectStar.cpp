/*
 * Registers each star with the level's score on creation and pays it out on the hero's touch.
 * Awake takes the star's number and looks it up among those stored for this level; a match greys
 * the icon and marks the star as collected. That mark later silences the glow and the point
 * update, while sound, score text and removal happen either way.
 */
#include "level_objects/STObjectStar.h"

#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "hero/STPlayerController.h"
#include "level/GameController.h"
#include "level/GamePlayScene.h"
#include "level_objects/CoinPickup.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void STObjectStar::VisitFields(FieldVisitor& v) {
    v.Field("m_starIcon", m_starIcon);
    v.Field("m_blingEffect", m_blingEffect);
    v.Field("m_text", m_text);
    v.Field("m_audio", m_audio);
}

void STObjectStar::Awake() {
    m_stop = false;
    starID = GamePlayScene::GetStarID();
    const auto& info = MainModel::gameInfo;
    if (info)
        m_currentLevelWorld = PlayerPrefController::LevelName(info->level, info->world);
    // Runs for every star, while the start point below is set only for one already won.
    GameController::SetMaxPoint();
    const std::string id = std::to_string(starID);
    for (const std::string& won : PlayerPrefController::GetCollectedStars(m_currentLevelWorld))
        if (won == id) {
            m_collected = true;
            if (Drawable* icon = m_starIcon.Get())
                icon->color = Color(0.7f, 0.7f, 0.7f, 0.4f);
            GameController::SetStartPoint();
            break;
        }
}

void STObjectStar::OnTriggerEnter2D(Collider2D& other) {
    // The detector only lights the glow and returns, so it can't take the star.
    if (other.gameObject().CompareTag("star-detector") && !m_collected) {
        if (GameObject* bling = m_blingEffect.Get())
            bling->SetActive(true);
        return;
    }
    STPlayerController* hero = LevelObjects::HeroOf(other);
    if (!hero || m_stop)
        return;
    LevelObjects::Sound(m_audio);
    // Destruction is only requested below, so this flag blocks a second contact in the meantime.
    m_stop = true;
    // Position and facing are read before DoTrigger requests the star's destruction. A hero x
    // scale of 1 gives direction 1, and -1 gives -1.
    const Vec3 at = transform().position();
    const int direction = hero->transform().localScale().x > 0 ? 1 : -1;
    DoTrigger();
    if (!m_collected)
        GameController::UpdatePoint(1, starID, at, direction);
}

void STObjectStar::DoTrigger() {
    if (GameObject* t = m_text.Get()) {
        if (TextRenderer* tr = t->GetComponentInChildren<TextRenderer>(true))
            tr->text = std::to_string(SCORE);
        t->SetActive(true);
        // The text leaves the star's tree, or it would be destroyed along with it; from y 3 it is
        // floated with 3.5 as its height argument.
        t->SetParent(gameObject().parent(), true);
        t->transform().SetLocalRotation(Quat());
        CoinPickup::FloatText(*t, transform().position().y + 0.5f);
    }
    Destroy(&gameObject());
}

void STObjectStar::OnDestroy(DestroyReason) {
    if (GameObject* bling = m_blingEffect.Get())
        bling->SetActive(false);
}
