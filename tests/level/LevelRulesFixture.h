#pragma once
// The real level hub over a fresh profile and the shipped configuration, with the hub's outgoing calls
// (scene switches, popups, quits, hero hit points) recorded.
#include <optional>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "level/GameController.h"
#include "level/LevelPlayHooks.h"

class LevelRulesFixture : public CoreFixture {
protected:
    struct QuitCall {
        QuitGameReason reason;
        bool force;
        bool operator==(const QuitCall&) const = default;
    };

    void SetUp() override {
        CoreFixture::SetUp();
        config = &LoadShippedConfig();
        GameController::InstallHooks();
        m_subs.push_back(GameController::quitEvent.Add([this](QuitGameReason r, bool f) {
            quits.push_back({r, f});
        }));
        m_subs.push_back(
            MainController::openPopupEvent.Add([this](PopupType t, bool) { popups.push_back(t); }));
        // A popup hub that opens every popup, unless the test takes it away.
        MainController::canOpenPopup = [this](PopupType) { return popupHub; };
        m_subs.push_back(MainController::openSceneEvent.Add([this](SceneType t) { scenes.push_back(t); }));
        HeroHooks::updatePlayerImmunity = [this](bool active, bool fromHit) {
            immunity.push_back({active, fromHit});
        };
        HeroHooks::updatePlayerHp = [this](int value) { heals.push_back(value); };
    }

    // A run of (world, level) in Normal mode, as the home view's play button makes it.
    void StartRun(int world, int level, PlayMode mode = PlayMode::Normal) {
        MainModel::InitGameInfo(level, world, mode);
    }
    GameInfo& info() { return *MainModel::gameInfo; }
    LevelResult& result() { return *MainModel::levelResult; }

    template <class... A, class F> void Listen(platform::Event<A...>& event, F&& fn) {
        m_subs.push_back(event.Add(std::forward<F>(fn)));
    }

    ConfigLoader* config = nullptr;
    std::vector<QuitCall> quits;
    std::vector<PopupType> popups;
    bool popupHub = true;
    std::vector<SceneType> scenes;
    std::vector<std::pair<bool, bool>> immunity;
    std::vector<int> heals;

private:
    std::vector<platform::Subscription> m_subs;
};
