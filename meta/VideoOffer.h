#pragma once
// An offer paid for with a number of rewarded videos (a heart-shop offer, an upgrade, the combo): the count
// watched lives in the profile under the offer's own key, and the offer is complete once that count reaches
// the number needed. Counting past the target is harmless: the comparison is "at least".
#include <functional>
#include <string>

class VideoOffer {
public:
    std::function<int()> read;
    std::function<void(int)> write;
    int needed = 1;

    int watched() const { return read ? read() : 0; }
    bool Complete() const { return watched() >= needed; }
    // Watched over needed, within [0, 1]; an offer that needs nothing is full.
    float Progress() const;
    // "1/3".
    std::string ProgressText() const;
    // Counts one more video and stores it; true when this video completes the offer (it was not before).
    bool CountVideo();
};
