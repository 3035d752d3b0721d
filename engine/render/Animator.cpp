#include "engine/render/Animator.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {

constexpr std::string_view kAny = "Any";

// The result is a view into the argument and lives no longer than that text; blanks alone give an
// empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string_view ParameterTypeName(Animator::ParameterType type) {
    switch (type) {
    case Animator::ParameterType::Float: return "float";
    case Animator::ParameterType::Int: return "int";
    case Animator::ParameterType::Bool: return "bool";
    case Animator::ParameterType::Trigger: return "trigger";
    }
    return "?";
}

} // namespace

void Animator::Reflect(FieldVisitor& f) {
    f("parameters", parameters);
    f("states", states);
    f("stateSprites", stateSprites);
    f("transitions", transitions);
}

void Animator::Awake() { Rebuild(); }

void Animator::Rebuild() {
    _parameters.clear();
    for (const std::string& text : parameters) ParseParameter(text);
    _stateNames.clear();
    for (const std::string& name : states) {
        // A faulty name is logged but keeps its slot: stateSprites goes by position, so dropping
        // the name would shift the sprites of the states after it. StateIndex finds the first
        // match, so no transition leads to a duplicate.
        if (Trim(name).empty() || Trim(name) == kAny || StateIndex(Trim(name)) >= 0)
            LogFault(name, "a state needs a name of its own (not \"Any\")");
        _stateNames.emplace_back(Trim(name));
    }
    _transitions.clear();
    for (const std::string& text : transitions) ParseTransition(text);
    Enter(_stateNames.empty() ? -1 : 0);
}

void Animator::ParseParameter(const std::string& text) {
    const std::string_view entry = text;
    const auto colon = entry.find(':');
    const std::string_view name = Trim(entry.substr(0, colon));
    if (colon == std::string_view::npos || name.empty())
        return LogFault(text, "expected \"name:type\" with type bool, float, int or trigger");
    if (Find(name) >= 0) return LogFault(text, "the parameter is declared twice");
    std::string_view rest = entry.substr(colon + 1);
    const auto equals = rest.find('=');
    const std::string_view type = Trim(rest.substr(0, equals));
    const std::string_view value = equals == std::string_view::npos ? std::string_view{}
                                                                    : Trim(rest.substr(equals + 1));

    Parameter p{std::string(name), ParameterType::Float};
    float number = 0.0f;
    if (type == "bool") {
        p.type = ParameterType::Bool;
        if (value == "true")
            p.boolValue = true;
        else if (!value.empty() && value != "false")
            return LogFault(text, "a bool starts as true or false");
    } else if (type == "float") {
        if (!value.empty() && !NumberText::ToFloat(value, p.floatValue)) return LogFault(text, "not a number");
    } else if (type == "int") {
        p.type = ParameterType::Int;
        if (!value.empty() && (!NumberText::ToFloat(value, number) || number != std::trunc(number)))
            return LogFault(text, "not a whole number");
        p.intValue = static_cast<int>(number);
    } else if (type == "trigger") {
        p.type = ParameterType::Trigger;
        if (!value.empty()) return LogFault(text, "a trigger starts unset");
    } else {
        return LogFault(text, "expected \"name:type\" with type bool, float, int or trigger");
    }
    _parameters.push_back(std::move(p));
}

void Animator::ParseTransition(const std::string& text) {
    const std::string_view entry = text;
    const auto arrow = entry.find("->");
    if (arrow == std::string_view::npos) return LogFault(text, "expected \"From -> To: conditions\"");
    const std::string_view fromName = Trim(entry.substr(0, arrow));
    const std::string_view rest = entry.substr(arrow + 2);
    const auto colon = rest.find(':');
    const std::string_view toName = Trim(rest.substr(0, colon));
    std::string_view conditions = colon == std::string_view::npos ? std::string_view{} : Trim(rest.substr(colon + 1));

    Transition t{fromName == kAny ? kAnyState : StateIndex(fromName), StateIndex(toName), {}};
    if (fromName != kAny && t.from < 0) return LogFault(text, "no state called '" + std::string(fromName) + "'");
    if (t.to < 0) return LogFault(text, "no state called '" + std::string(toName) + "'");
    while (!conditions.empty()) {
        const auto andPos = conditions.find("&&");
        Condition c{};
        std::string error;
        if (!ParseCondition(Trim(conditions.substr(0, andPos)), c, error)) return LogFault(text, error);
        t.conditions.push_back(c);
        conditions = andPos == std::string_view::npos ? std::string_view{} : Trim(conditions.substr(andPos + 2));
        if (andPos != std::string_view::npos && conditions.empty())
            return LogFault(text, "a condition is missing after &&");
    }
    _transitions.push_back(std::move(t));
}

bool Animator::ParseCondition(std::string_view text, Condition& out, std::string& error) const {
    struct Op {
        std::string_view symbol;
        Test test;
    };
    static constexpr Op kOps[] = {
        {"!=", Test::NotEqual}, {"==", Test::Equals}, {">", Test::Greater}, {"<", Test::Less}};
    std::string_view name = text;
    out.test = Test::IsTrue;
    out.threshold = 0.0f;
    bool compares = false;
    for (const Op& op : kOps) {
        const auto pos = text.find(op.symbol);
        if (pos == std::string_view::npos) continue;
        name = Trim(text.substr(0, pos));
        out.test = op.test;
        if (!NumberText::ToFloat(Trim(text.substr(pos + op.symbol.size())), out.threshold)) {
            error = "no number after '" + std::string(op.symbol) + "'";
            return false;
        }
        compares = true;
        break;
    }
    if (!compares && text.starts_with('!')) {
        name = Trim(text.substr(1));
        out.test = Test::IsFalse;
    }
    out.parameter = Find(name);
    if (out.parameter < 0) {
        error = name.empty() ? "an empty condition" : "no parameter called '" + std::string(name) + "'";
        return false;
    }
    const ParameterType type = _parameters[out.parameter].type;
    bool fits = false;
    switch (out.test) {
    case Test::IsTrue: fits = type == ParameterType::Bool || type == ParameterType::Trigger; break;
    case Test::IsFalse: fits = type == ParameterType::Bool; break;
    case Test::Greater:
    case Test::Less: fits = type == ParameterType::Float || type == ParameterType::Int; break;
    case Test::Equals:
    case Test::NotEqual: fits = type == ParameterType::Int && out.threshold == std::trunc(out.threshold); break;
    }
    if (!fits) error = fmt::format("'{}' does not fit a {}", text, ParameterTypeName(type));
    return fits;
}

int Animator::Find(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < _stateNames.size(); ++i)
        if (_stateNames[i] == name) return static_cast<int>(i);
    return -1;
}

const Animator::Parameter* Animator::Checked(std::string_view name, ParameterType type) const {
    const int index = Find(name);
    if (index < 0) {
        ENG_LOG_WARN("Animator on '{}': parameter '{}' does not exist", gameObject()->Name(), name);
        return nullptr;
    }
    if (_parameters[index].type != type) {
        ENG_LOG_WARN("Animator on '{}': parameter '{}' is a {}, not a {}", gameObject()->Name(), name,
                     ParameterTypeName(_parameters[index].type), ParameterTypeName(type));
        return nullptr;
    }
    return &_parameters[index];
}

Animator::Parameter* Animator::Checked(std::string_view name, ParameterType type) {
    // Only the setters ask for a parameter to write.
    _settled = false;
    // The lookup and its warnings are in the const overload; without as_const this one would call
    // itself endlessly. The cast may drop const because this object is not const here.
    return const_cast<Parameter*>(std::as_const(*this).Checked(name, type));
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = Checked(name, ParameterType::Bool)) p->boolValue = value;
}

bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = Checked(name, ParameterType::Bool);
    return p && p->boolValue;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Parameter* p = Checked(name, ParameterType::Float)) p->floatValue = value;
}

float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = Checked(name, ParameterType::Float);
    return p ? p->floatValue : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Parameter* p = Checked(name, ParameterType::Int)) p->intValue = value;
}

int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = Checked(name, ParameterType::Int);
    return p ? p->intValue : 0;
}

// The trigger stays set over any number of frames until a transition testing it is taken, or until
// ResetTrigger or Rebuild.
void Animator::SetTrigger(const std::string& name) {
    if (Parameter* p = Checked(name, ParameterType::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (Parameter* p = Checked(name, ParameterType::Trigger)) p->boolValue = false;
}

// The reference leads into _stateNames, so it must not be kept across a Rebuild. The static empty
// string gives the case without a state something to refer to.
const std::string& Animator::currentState() const {
    static const std::string none;
    return _state >= 0 ? _stateNames[_state] : none;
}

// Conditions are joined by "and", so the first that fails settles it, and an empty list holds.
bool Animator::Holds(const Transition& transition) const {
    for (const Condition& c : transition.conditions) {
        const Parameter& p = _parameters[c.parameter];
        const float value = p.type == ParameterType::Int ? static_cast<float>(p.intValue) : p.floatValue;
        bool holds = false;
        switch (c.test) {
        case Test::IsTrue: holds = p.boolValue; break;
        case Test::IsFalse: holds = !p.boolValue; break;
        case Test::Greater: holds = value > c.threshold; break;
        case Test::Less: holds = value < c.threshold; break;
        case Test::Equals: holds = value == c.threshold; break;
        case Test::NotEqual: holds = value != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::LateUpdate() {
    if (_state < 0 || _settled) return;
    // "Any" transitions win over the current state's own; none leads back into the state it
    // left from, or it would restart every frame.
    for (bool anyPass : {true, false})
        for (const Transition& t : _transitions) {
            // Within a pass the earlier entry of the list wins. _state is at least 0 here, so the
            // second pass cannot match kAnyState.
            const bool applies = anyPass ? t.from == kAnyState && t.to != _state : t.from == _state;
            if (!applies || !Holds(t)) continue;
            // Only the transition taken uses up its triggers; one that failed on another condition
            // leaves them set for a later frame.
            for (const Condition& c : t.conditions)
                if (_parameters[c.parameter].type == ParameterType::Trigger) _parameters[c.parameter].boolValue = false;
            // Entering clears _settled, so the new state's own transitions are tried in the next
            // call: Idle to Walk to Run takes two.
            Enter(t.to);
            return;
        }
    _settled = true;
}

// The state changes even if no picture follows: a stateSprites list that is too short, an empty
// entry or a missing renderer leaves the shown sprite as it is.
void Animator::Enter(int state) {
    _state = state;
    _settled = false;
    if (state < 0 || state >= static_cast<int>(stateSprites.size())) return;
    Sprite* sprite = stateSprites[state].Get();
    if (!sprite) return;
    SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) renderer = GetComponentInChildren<SpriteRenderer>(true);
    if (renderer) renderer->SetSprite(sprite);
}

void Animator::LogFault(std::string_view entry, std::string_view problem) const {
    ENG_LOG_ERROR("Animator on '{}': '{}': {}", gameObject()->Name(), entry, problem);
}

} // namespace eng
