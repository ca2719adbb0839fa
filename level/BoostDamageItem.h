#pragma once
// A damage boost offered on the boost panel: taking it multiplies the hero's hits for the rest of the run.
class BoostDamageItem {
public:
    int price = 0;
    int ratio = 1; // the hero's damage is multiplied by it (whole numbers)
    bool active = false;
};
