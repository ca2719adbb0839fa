/*
 * Shows the player's totals and passes presses of play and skip on to MainController. The totals
 * are read once each time the component is enabled, so a later change to them is not shown until
 * the next OnEnable.
 */
#include "core/HomePlayButton.h"

#include "core/ConfigLoader.h"
#include "core/GameUtils.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/ui/Text.h"

using namespace platform;

void HomePlayButton::OnEnable() {
    if (Text* t = m_totals.Get()) {
        t->text = "Coins " + GameUtils::CoinToString(MainModel::totalCoin) + "    Hearts " +
                  std::to_string(MainModel::totalHeart) + "    Stars " + std::to_string(MainModel::totalStar);
    }
}

void HomePlayButton::OnPlay() {
    ConfigLoader* config = ConfigLoader::Instance();
    // Without a configuration there is no frontier level to name, so the press does nothing.
    if (!config) return;
    MainController::PlayGame(config->worldLevel(), config->mapLevel(), PlayMode::Normal);
}

void HomePlayButton::OnSkip() { MainController::SkipLevel(); }

void HomePlayButton::VisitFields(FieldVisitor& v) { v.Field("m_totals", m_totals); }

void HomePlayButton::Reflect(TypeBuilder<HomePlayButton>& t) { t.Method("OnPlay", &HomePlayButton::OnPlay).Method("OnSkip", &HomePlayButton::OnSkip); }
