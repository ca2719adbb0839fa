#include "meta/VideoOffer.h"

#include <algorithm>

float VideoOffer::Progress() const {
    if (needed <= 0)
        return 1;
    return std::clamp(float(watched()) / float(needed), 0.0f, 1.0f);
}

std::string VideoOffer::ProgressText() const {
    return std::to_string(watched()) + "/" + std::to_string(needed);
}

bool VideoOffer::CountVideo() {
    const bool before = Complete();
    const int count = watched() + 1;
    if (write)
        write(count);
    return !before && count >= needed;
}
