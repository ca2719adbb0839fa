#pragma once
// The coin and crystal counters: each counts smoothly, over a second of unscaled time, to every new value
// it is told, and announces the profile's total when it first runs so it starts by counting up to it.
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Text;
}

class CurrencyBarUI : public platform::Component {
public:
    static constexpr float COUNT_TIME = 1; // seconds of unscaled time

    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;
    // The count restarts from the value shown at this moment.
    void OnUpdate(int value);
    int shown() const { return m_current; }

protected:
    virtual platform::Text* text() const = 0;
    virtual void Announce() = 0;
    void Subscribe(platform::Event<int>& event);
    void Write();

private:
    int m_current = 0;
    platform::TweenHandle m_tween;
};

class CoinBarUI : public CurrencyBarUI {
public:
    platform::Ref<platform::Text> m_textCoin;
    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::Text* text() const override;
    void Announce() override;
};

class CrystalBarUI : public CurrencyBarUI {
public:
    platform::Ref<platform::Text> m_textCrystal;
    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::Text* text() const override;
    void Announce() override;
};
