/*
 * Scrolls a row of equally wide pages by moving the content element to minus the scroll position.
 * A drag sets that position directly, and its release picks a page and hands it to GoToPage;
 * Update then closes the distance until Settle lands exactly on the page. m_page is the target and
 * m_settledPage the last page announced, so listeners hear about a change on arrival and not on
 * departure.
 */
#include "platform/ui/PageScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {
// Closer than this (reference units) the move ends on the page.
constexpr float SETTLE_DISTANCE = 0.5f;
} // namespace

float PageScrollView::PageWidth() const {
    auto* rt = rectTransform();
    return rt ? rt->size().x : 0.f;
}

int PageScrollView::pageCount() const {
    RectTransform* c = content.Get();
    if (!c)
        return 0;
    int n = 0;
    for (GameObject* g : c->gameObject().children())
        if (g->activeSelf() && !g->IsPendingDestroy())
            ++n;
    return n;
}

// The inner max keeps the range valid without pages: a count of 0 gives 0 to 0, where std::clamp
// with an upper bound of -1 would be undefined.
int PageScrollView::ClampPage(int page) const {
    return std::clamp(page, 0, std::max(0, pageCount() - 1));
}

// Setting m_settledPage as well keeps the starting page from being announced as a change.
void PageScrollView::Awake() {
    m_page = m_settledPage = ClampPage(startingPage);
    m_position = float(m_page) * PageWidth();
}

void PageScrollView::GoToPage(int page) {
    m_page = ClampPage(page);
    m_moving = true;
    if (std::fabs(float(m_page) * PageWidth() - m_position) <= SETTLE_DISTANCE)
        Settle();
}

// Ending the drag here makes the remaining OnDrag and OnEndDrag calls of that gesture return
// early, so they cannot pull the content off the page.
void PageScrollView::JumpToPage(int page) {
    m_page = ClampPage(page);
    m_dragging = false;
    Settle();
}

void PageScrollView::Settle() {
    m_moving = false;
    m_position = float(m_page) * PageWidth();
    PlaceContent();
    // m_settledPage is updated before the event goes out, so a listener that calls GoToPage or
    // JumpToPage is compared with the new page.
    if (m_page != m_settledPage) {
        m_settledPage = m_page;
        onPageChanged.Invoke(m_page);
    }
}

void PageScrollView::Update(float) {
    if (!m_moving || m_dragging)
        return;
    float target = float(m_page) * PageWidth();
    // The cap at 1 prevents overshooting on long frames. At speed 10, a 0.016 s frame covers 0.16
    // of the distance, 64 of 400 units; a 0.2 s frame would give 2 and lands on the target
    // instead.
    float k = std::min(1.f, std::max(0.f, transitionSpeed) * Time::unscaledDeltaTime());
    m_position += (target - m_position) * k;
    if (std::fabs(target - m_position) <= SETTLE_DISTANCE)
        Settle();
    else
        PlaceContent();
}

void PageScrollView::ApplyLayout() {
    RectTransform* c = content.Get();
    auto* self = rectTransform();
    if (!c || !self)
        return;
    float w = PageWidth();
    int i = 0;
    for (GameObject* g : c->gameObject().children()) {
        if (!g->activeSelf() || g->IsPendingDestroy())
            continue;
        auto* page = g->GetComponent<RectTransform>();
        if (!page)
            page = g->AddComponent<RectTransform>();
        // Anchored to the left edge and stretched over the full height, so a height delta of 0
        // means as tall as the content. With w = 800 the third page sits at x = 1600.
        page->SetAnchors({0, 0}, {0, 1});
        page->SetPivot({0, 0.5f});
        page->SetSizeDelta({w, 0});
        page->SetAnchoredPosition({float(i) * w, 0});
        ++i;
    }
    c->SetAnchors({0, 0}, {0, 1});
    c->SetPivot({0, 0.5f});
    c->SetSizeDelta({float(i) * w, 0});
    // At rest the position is recomputed, which keeps the page aligned after the viewport's width
    // or the number of pages changes. During a move or a drag it is left alone to avoid a jump.
    if (!m_moving && !m_dragging)
        m_position = float(ClampPage(m_page)) * w;
    PlaceContent();
}

void PageScrollView::PlaceContent() {
    if (RectTransform* c = content.Get())
        c->SetAnchoredPosition({-m_position, 0});
}

// Both points are converted in the viewport's space, which stays put while the content moves, so
// the drag does not feed back into its own measurement.
float PageScrollView::DragDistance(const PointerEvent& e) const {
    auto* rt = rectTransform();
    Vec2 a, b;
    if (!rt || !rt->ScreenToLocal(e.pressPosition, a) || !rt->ScreenToLocal(e.position, b))
        return 0;
    return b.x - a.x;
}

void PageScrollView::OnBeginDrag(const PointerEvent& e) {
    m_dragging = true;
    m_moving = false;
    // OnDrag works from this start and the whole distance since the press, so nothing accumulates
    // and a page caught mid-move continues from where it was.
    m_dragStartPosition = m_position;
}

void PageScrollView::OnDrag(const PointerEvent& e) {
    if (!m_dragging)
        return;
    float maxPosition = float(std::max(0, pageCount() - 1)) * PageWidth();
    m_position = std::clamp(m_dragStartPosition - DragDistance(e), 0.f, maxPosition);
    PlaceContent();
}

void PageScrollView::OnEndDrag(const PointerEvent& e) {
    if (!m_dragging)
        return;
    m_dragging = false;
    float moved = DragDistance(e);
    float w = PageWidth();
    // Swipes count from the page nearest the drag's start. With w = 800, a start at 800 and a
    // threshold of 100, moving -120 gives page 1 + 1 = 2; moving -60 leaves the position at 860,
    // which rounds back to page 1. GoToPage clamps a target beyond either end.
    int from = w > 0 ? int(std::lround(m_dragStartPosition / w)) : 0;
    int target = from;
    if (std::fabs(moved) >= swipeThreshold)
        target = from + (moved < 0 ? 1 : -1);
    else if (w > 0)
        target = int(std::lround(m_position / w));
    GoToPage(target);
}

void PageScrollView::VisitFields(FieldVisitor& v) {
    PointerHandler::VisitFields(v);
    v.Field("content", content);
    v.Field("startingPage", startingPage);
    v.Field("transitionSpeed", transitionSpeed);
    v.Field("swipeThreshold", swipeThreshold);
    v.Field("onPageChanged", onPageChanged.bindings);
}

} // namespace platform
