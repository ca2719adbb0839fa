#pragma once
// A clean engine, a fresh in-memory store, the real clock, and (on request) the shipped configuration.
#include <memory>
#include "platform/util/ContentPaths.h"
#include <string>

#include "core/ConfigLoader.h"
#include "platform/device/WallClock.h"
#include "platform/scene/Scene.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "support/EngineFixture.h"

class CoreFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::Storage::SetCurrent(platform::SqliteKvStore::OpenInMemory());
        platform::WallClock::ClearFake();
    }
    void TearDown() override {
        platform::WallClock::ClearFake();
        EngineFixture::TearDown();
        platform::Storage::SetCurrent(nullptr);
    }

    platform::KvStore& store() { return platform::Storage::Current(); }

    // A ConfigLoader in the scene holding the shipped configuration.
    ConfigLoader& LoadShippedConfig() {
        platform::GameObject* go = scene().CreateObject("config");
        ConfigLoader* loader = go->AddComponent<ConfigLoader>();
        EXPECT_TRUE(loader->LoadFromFolder(platform::SourceContentDir()))
            << "the shipped configuration loads cleanly";
        return *loader;
    }
};
