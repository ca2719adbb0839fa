#pragma once
// The game started through its own loading scene on the shipped content, with remote values that land on
// the home view and a simulated ad network; the profile is an in-memory store.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "core/GameEnums.h"
#include "platform/event/Event.h"
#include "support/LoadingScreen.h"

class HomeFixture : public LoadingScreenFixture {
protected:
    std::vector<SceneType> ready;
    platform::Subscription readySub;
    std::filesystem::path dir;
    double adFill = 1;               // share of advertisement requests the simulated network fills
    std::optional<double> adLatency; // seconds a load takes; the network's default when empty
    bool calendarOver = true;        // else a fresh profile meets the daily reward by itself

    void SetUp() override;
    void TearDown() override;
    // Components a test adds before the loading scene wakes.
    virtual void RegisterExtras() {}
    void WaitForHome();
};
