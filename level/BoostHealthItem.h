#pragma once
// A heart boost offered on the boost panel: taking it multiplies the hearts of the run.
class BoostHealthItem {
public:
    int price = 0;
    int ratio = 1; // the run's hearts are multiplied by it (whole numbers)
    bool active = false;
};
