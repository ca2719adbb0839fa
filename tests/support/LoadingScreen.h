#pragma once
// The game's own start-up for scenario tests: the outside services on the given settings, the engine and game
// components, the packed content, and the loading screen activated (it goes on to the first view itself).
#include <gtest/gtest.h>

#include "GameRegistration.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/sdk/Sdk.h"
#include "platform/util/ContentPaths.h"
#include "support/EngineFixture.h"

class LoadingScreenFixture : public EngineFixture {
protected:
    // Fatal failures stop the caller's test when it is wrapped in ASSERT_NO_FATAL_FAILURE.
    static void StartLoadingScreen(const platform::SdkSettings& settings) {
        using namespace platform;
        Sdk::Configure(settings);
        RegisterEngineComponents();
        RegisterGameComponents();
        auto init = Assets::InitializeAsync(BuildContentDir());
        Step();
        ASSERT_TRUE(init->Succeeded());
        auto scene = TemplateAssets::LoadSceneAsync("loading", false);
        Step();
        ASSERT_TRUE(scene->Succeeded());
        ASSERT_TRUE(scene->Activate());
    }
};
