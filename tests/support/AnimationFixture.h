#pragma once
// Engine fixture with the animation and particle systems installed, and the shipped test figure at hand.
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/particles/ParticleSystemManager.h"
#include "platform/render/NullRenderer.h"
#include "support/EngineFixture.h"

class AnimationFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::AnimationSystem::Install();
        platform::ParticleSystemManager::Install();
    }

    // A figure from content/skeletons/test-figure.json, playing `animation` (looping) when one is named.
    static platform::SkeletonAnimation* Figure(const std::string& name = "figure",
                                               const std::string& animation = "",
                                               platform::GameObject* parent = nullptr) {
        platform::GameObject* g = platform::CreateObject(name, parent);
        auto* s = g->AddComponent<platform::SkeletonAnimation>();
        s->skeletonDataAsset.address = "test-figure";
        s->animationName = animation;
        s->Initialize(true);
        return s;
    }
};

// Records the screen vertices of every triangle batch the renderer is given.
class CapturingRenderer : public platform::NullRenderer {
public:
    std::vector<std::vector<platform::ScreenVertex>> batches;

protected:
    void BackendTriangles(const std::vector<platform::ScreenVertex>& vertices,
                          const std::vector<int>& indices, platform::TextureId texture,
                          platform::BlendMode blend) override {
        batches.push_back(vertices);
        NullRenderer::BackendTriangles(vertices, indices, texture, blend);
    }
};
