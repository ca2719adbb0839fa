/*
 * Starts and resets the engine for interface tests, and reads PNG files back for pixel checks.
 * SetUp runs the engine's own set-up first, then clears input and device state and fixes the
 * screen size before the interface system is installed. PngPixels converts a picture to one known
 * byte layout, which At reads and CountDifferent compares pixel by pixel.
 */
#include "support/UiFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

void UiFixture::SetUp() {
    EngineFixture::SetUp();
    Input::ResetForTests();
    Device::ResetForTests();
    Device::SetScreenSize(WIDTH, HEIGHT);
    RegisterUiComponents();
    UiSystem::Install();
}

void UiFixture::TearDown() {
    Input::ResetForTests();
    Device::ResetForTests();
    EngineFixture::TearDown();
}

GameObject* UiFixture::MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* g = scene().CreateObject(name);
    g->AddComponent<RectTransform>();
    auto* c = g->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    g->AddComponent<CanvasScaler>();
    return g;
}

GameObject* UiFixture::MakeRect(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
    GameObject* g = scene().CreateObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return g;
}

GameObject* UiFixture::MakeStretched(const std::string& name, GameObject* parent) {
    GameObject* g = scene().CreateObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    // Anchors on the parent's opposite corners with a zero size delta leave no margin, so the
    // rectangle follows the parent's size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return g;
}

void UiFixture::Frame(float dt) {
    Input::BeginFrame();
    Step(1, dt);
}

void PngPixels::Free::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

PngPixels::PngPixels(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return;
    // RGBA32 keeps the bytes in R, G, B, A order on any machine, which At relies on. The
    // conversion makes a new surface, so the loaded one is freed separately.
    m_pixels.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(loaded);
}

int PngPixels::Width() const {
    return m_pixels ? m_pixels->w : 0;
}
int PngPixels::Height() const {
    return m_pixels ? m_pixels->h : 0;
}

PngPixels::Rgb PngPixels::At(int x, int y) const {
    if (!m_pixels || x < 0 || y < 0 || x >= Width() || y >= Height())
        return {-1000, -1000, -1000};
    // Rows are stepped by pitch, as a row may be padded beyond width x 4 bytes.
    const auto* p = static_cast<const Uint8*>(m_pixels->pixels) + std::ptrdiff_t(y) * m_pixels->pitch + x * 4;
    return {p[0], p[1], p[2]};
}

bool PngPixels::Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

int PngPixels::CountDifferent(Rgb background, int tolerance) const {
    // An image that did not load has size 0 and gives 0 here, so check Loaded() before trusting a
    // zero.
    int n = 0;
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            if (!Near(At(x, y), background, tolerance))
                ++n;
    return n;
}
