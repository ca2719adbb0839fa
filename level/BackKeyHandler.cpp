/*
 * Polls Escape and gives the press to the first taker: an open popup, then the level, then the
 * quit question.
 */
#include "level/BackKeyHandler.h"

#include "core/MainController.h"
#include "core/MainModel.h"
#include "level/GamePlayScene.h"
#include "platform/app/Runner.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

void BackKeyHandler::Update(float) {
    if (platform::Input::GetKeyDown(platform::Key::Escape))
        OnBack();
}

void BackKeyHandler::OnBack() {
    if (MainController::CloseTopPopup())
        return;
    if (MainModel::currentSceneType == SceneType::Game) {
        // A press in a level forgets an earlier quit request, so the next one at home asks anew.
        m_quitAskedAt = -1;
        if (GamePlayScene* view = platform::Scene::Get().FindObjectOfType<GamePlayScene>())
            view->ShowPanelPauseOnclick();
        return;
    }
    const double now = platform::Time::unscaledTime();
    // Asked at 10 s, a press at 12.5 s quits; one at 14 s asks again and restarts the wait from
    // there.
    if (m_quitAskedAt >= 0 && now - m_quitAskedAt <= QUIT_CONFIRM_TIME) {
        platform::Log::Info("level", "Back pressed twice at home; quitting");
        platform::Runner::RequestQuit();
        return;
    }
    m_quitAskedAt = now;
    MainController::ShowNotice(MESSAGE_QUIT);
}
