#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Sprite.h"

namespace eng {

// Parameters and a small state machine over them. Data declares everything as text, so a
// template stays flat:
//     "parameters":   ["isMoving:bool", "xMovement:float", "hits:int=0", "hurt:trigger"]
//     "states":       ["Idle", "Walk"]                      (the first is where it starts)
//     "stateSprites": ["sprite:player/idle", "sprite:player/walk"]   (by position; none keeps the sprite)
//     "transitions":  ["Idle -> Walk: isMoving", "Walk -> Idle: !isMoving && xMovement < 0.5",
//                      "Any -> Hurt: hurt"]
// Conditions: `p` (bool true, trigger set), `!p` (bool false), `p > x` and `p < x` (float, int),
// `p == n` and `p != n` (int). Once per frame, after the frame's moves, the first transition
// whose conditions all hold is taken ("Any" ones first), using up the triggers it tested; the
// new state's sprite goes to the SpriteRenderer on this object or below it and starts playing
// there (a sprite that plays once plays from its first frame).
class Animator : public Component {
    ENG_COMPONENT(Animator)

public:
    enum class ParameterType { Float, Int, Bool, Trigger };

    void Reflect(FieldVisitor& f) override;
    void Awake() override;
    void LateUpdate() override;

    // Re-reads the four lists (for code that changes them after Awake): parameters go back to
    // their defaults and the first state is entered. Faulty entries are logged and skipped.
    void Rebuild();

    // An undeclared parameter, or one of another type, is logged and left alone (getters give 0).
    // Texts, not views, so configurable events can call the trigger operations.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const { return Find(name) >= 0; }

    // Empty while there are no states.
    const std::string& currentState() const;

    std::vector<std::string> parameters;
    std::vector<std::string> states;
    std::vector<Ref<Sprite>> stateSprites;
    std::vector<std::string> transitions;

private:
    struct Parameter {
        std::string name;
        ParameterType type;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false; // bools and triggers
    };
    enum class Test { IsTrue, IsFalse, Greater, Less, Equals, NotEqual };
    struct Condition {
        int parameter;
        Test test;
        float threshold;
    };
    struct Transition {
        int from; // kAnyState for "Any"
        int to;
        std::vector<Condition> conditions;
    };
    static constexpr int kAnyState = -1;

    int Find(std::string_view name) const;
    // The parameter `name` when it is of `type`; logs and gives null otherwise.
    Parameter* Checked(std::string_view name, ParameterType type);
    const Parameter* Checked(std::string_view name, ParameterType type) const;
    void ParseParameter(const std::string& text);
    void ParseTransition(const std::string& text);
    bool ParseCondition(std::string_view text, Condition& out, std::string& error) const;
    int StateIndex(std::string_view name) const;
    bool Holds(const Transition& transition) const;
    void Enter(int state);
    void LogFault(std::string_view entry, std::string_view problem) const;

    std::vector<Parameter> _parameters;
    std::vector<std::string> _stateNames; // as of the last Rebuild
    std::vector<Transition> _transitions;
    int _state = -1;
    // The last look found no transition to take and neither the state nor a parameter has
    // changed since: the next look would find none either, so idle animators cost nothing.
    bool _settled = false;
};

} // namespace eng
