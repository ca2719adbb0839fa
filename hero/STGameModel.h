#pragma once
// The hero's hit points and immunity for the level being played. Static, so hazards, monsters, pickups and
// panels reach them without a reference to the hero. The maximum is never stored: it follows the remote
// default and the bought bonus at each use, so a new bonus moves the clamp bound at once.

class STGameModel {
public:
    static int m_hp;      // always within [0, maximum] after any operation here
    static bool immunity; // while set, hits are dropped
    static bool won;      // the level is won: the immunity holds to its end, whatever lifts it

    static int hp() { return m_hp; }
    // RemoteConfig::defaultHP + MainModel::extraHP.
    static int MaxHp();

    // Full hit points, no immunity, not won. Raises nothing.
    static void Init();
    // Adds a signed amount, clamped to [0, maximum]. Raises nothing.
    static void UpdateHp(int value);
};
