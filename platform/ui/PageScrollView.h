#pragma once
// Horizontal pages of equal width in a viewport (the level selection's worlds). The viewport is this
// element's rectangle (give it a RectMask to clip); the pages are the active children of `content`, each laid
// out the size of the viewport. A drag moves the pages with the pointer; on release a drag longer than the
// swipe threshold turns to the next page in its direction, a shorter one snaps back to the nearest page.
// Movement runs on real time, so the scroller works in popups shown at time scale 0.
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class RectTransform;

class PageScrollView final : public PointerHandler {
public:
    Ref<RectTransform> content;
    int startingPage = 0;
    // Per second: the share of the remaining distance covered (exponential approach).
    float transitionSpeed = 10;
    // Reference units of drag that turn the page.
    float swipeThreshold = 100;
    // Raised once each time the scroller settles on a page other than the one it last settled on.
    UiEvent<int> onPageChanged;

    // The page shown, or the one being moved to.
    int currentPage() const { return m_page; }
    int pageCount() const;
    bool IsMoving() const { return m_moving || m_dragging; }
    // Scroll position in reference units (page i at i x viewport width).
    float scrollPosition() const { return m_position; }

    // Animated to the page (clamped to the pages there are).
    void GoToPage(int page);
    // At once.
    void JumpToPage(int page);
    void NextPage() { GoToPage(m_page + 1); }
    void PreviousPage() { GoToPage(m_page - 1); }

    void Awake() override;
    void Update(float dt) override;
    void ApplyLayout() override;
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void VisitFields(FieldVisitor& v) override;

private:
    float PageWidth() const;
    int ClampPage(int page) const;
    // Reference units the pointer moved along x since the press.
    float DragDistance(const PointerEvent& e) const;
    void PlaceContent();
    void Settle();

    int m_page = 0;
    int m_settledPage = 0;
    float m_position = 0;
    bool m_moving = false;
    bool m_dragging = false;
    float m_dragStartPosition = 0;
};

} // namespace platform
