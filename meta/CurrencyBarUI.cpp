/*
 * Counts a shown number towards each total that arrives by event. The base class owns the tween
 * and the number; the coin and crystal bars supply the text, the event and the announcement.
 * Subscribing in Awake and announcing in Start makes sure the bar is already listening when its
 * first total is sent.
 */
#include "meta/CurrencyBarUI.h"

#include "core/GameUtils.h"
#include "core/MainController.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

using namespace platform;

void CurrencyBarUI::Subscribe(Event<int>& event) {
    Listen(event, [this](int value) { OnUpdate(value); });
}

void CurrencyBarUI::Start() {
    Announce();
}

void CurrencyBarUI::OnDestroy(DestroyReason) {
    m_tween.Kill();
}

void CurrencyBarUI::OnUpdate(int value) {
    // The old count ends first, so two tweens never write m_current together. A bar showing 40 on
    // its way to 100 that is told 70 counts from 40 to 70.
    m_tween.Kill();
    if (value == m_current) {
        Write();
        return;
    }
    m_tween = Tweens::To([this] { return m_current; },
                         [this](int v) {
                             m_current = v;
                             Write();
                         },
                         value, COUNT_TIME)
                  .SetUpdate(UpdateMode::Unscaled);
}

void CurrencyBarUI::Write() {
    if (Text* t = text())
        t->text = GameUtils::CoinToString(m_current);
}

void CoinBarUI::Awake() {
    Subscribe(MainController::updateCoinEvent);
    Write();
}
Text* CoinBarUI::text() const {
    return m_textCoin.Get();
}
void CoinBarUI::Announce() {
    MainController::UpdateCoin(0);
}
void CoinBarUI::VisitFields(FieldVisitor& v) {
    v.Field("m_textCoin", m_textCoin);
}

void CrystalBarUI::Awake() {
    Subscribe(MainController::updateCrystalEvent);
    Write();
}
Text* CrystalBarUI::text() const {
    return m_textCrystal.Get();
}
void CrystalBarUI::Announce() {
    MainController::UpdateCrystal(0);
}
void CrystalBarUI::VisitFields(FieldVisitor& v) {
    v.Field("m_textCrystal", m_textCrystal);
}
