#pragma once
// Completes asset loads once per frame, at the start of the frame, as on the device.
namespace platform {
class AssetSystem {
public:
    static void Install();
};
} // namespace platform
