/*
 * Starts one sound on the attached source and, for a one-shot, runs a coroutine that destroys the
 * whole object when playback ends; loops stay until something else removes them.
 */
#include "core/AudioHelper.h"

#include "platform/scene/Scene.h"

using namespace platform;

void AudioHelper::Play(const AudioClipPtr& clip, bool loop) {
    if (!m_source)
        return;
    m_source->spatialBlend = 0;
    m_source->clip = clip;
    m_source->loop = loop;
    m_source->Play();
    if (!loop)
        StartCoroutine(WaitComplete());
}

void AudioHelper::Play3D(const AudioClipPtr& clip, float distance, bool loop, Vec2 position) {
    if (!m_source)
        return;
    transform().SetPosition({position.x, position.y, 0});
    m_source->clip = clip;
    m_source->maxDistance = distance;
    m_source->loop = loop;
    m_source->Play();
    if (!loop)
        StartCoroutine(WaitComplete());
}

// A source that is destroyed early also ends the wait, so the object is not left behind.
Routine AudioHelper::WaitComplete() {
    // A source that never started (no clip) ends on the next frame.
    co_await Until([this] { return !m_source || !m_source->isPlaying(); });
    Destroy(&gameObject());
}

void AudioHelper::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_source", m_source);
}
