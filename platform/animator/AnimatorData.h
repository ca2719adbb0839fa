#pragma once
// An animator graph as authored in content/animators/: parameters, and per layer a state machine whose states
// name skeleton animations and whose transitions wait for conditions and/or the end of the state's animation.
//
// File format:
// {
//   "name": "test-figure",
//   "parameters": [
//     {"name": "Attack", "type": "trigger"},
//     {"name": "IsRunning", "type": "bool", "default": false},
//     {"name": "HitCount", "type": "int", "default": 0},
//     {"name": "SpeedX", "type": "float", "default": 0}
//   ],
//   // Optional: after any state change, reset every trigger except the ignored ones.
//   "triggerAutoClear": {"ignore": ["Jump"]},
//   "layers": [
//     {
//       "name": "base", "weight": 1,
//       "defaultState": "idle",           // the first state when absent
//       "states": [
//         {"name": "idle", "animation": "idle", "speed": 1, "loop": true,
//          "transitions": [
//            {"to": "run", "conditions": [{"parameter": "IsRunning", "mode": "If"}], "duration": 0.1}
//          ]},
//         {"name": "attack", "animation": "attack", "loop": false,
//          "transitions": [{"to": "idle", "hasExitTime": true, "exitTime": 1}]}
//       ],
//       "anyState": [                    // checked before the current state's own transitions
//         {"to": "attack", "conditions": [{"parameter": "Attack", "mode": "If"}], "canTransitionToSelf":
//         false}
//       ]
//     }
//   ]
// }
//
// Condition modes: "If" / "IfNot" (bool or trigger), "Greater" / "Less" (int or float against "threshold"),
// "Equals" / "NotEqual" (int or float against "threshold"), "StateDone" (no parameter: the driver reported
// the state's animation done). "exitTime" is in passes of the state's animation (1 = its first completion).
// States without an animation are allowed (the driver maps them itself). Every name is checked at load; the
// first problem refuses the file with "file: json.path: reason".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual, StateDone };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1; // index into AnimatorData::parameters; -1 for StateDone
    float threshold = 0;
};

struct AnimatorTransition {
    int to = 0; // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // passes of the source state's animation
    float duration = 0;               // crossfade seconds handed to the player
    bool canTransitionToSelf = false; // Any State transitions only
};

struct AnimatorState {
    std::string name;
    std::string animation; // "" for a state the driver maps itself
    float speed = 1;
    bool loop = true;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;

    int FindState(std::string_view name) const;
};

class AnimatorData {
public:
    // Parses an animator file's text; `source` names it in error lines. Null on any problem (logged).
    static std::shared_ptr<const AnimatorData> Parse(std::string_view json, std::string_view source);
    static std::shared_ptr<const AnimatorData> LoadFile(const std::string& path);

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    bool triggerAutoClear = false;
    std::vector<std::string> ignoreTriggerAutoClear;

    int FindParameter(std::string_view name) const;
};

} // namespace platform
