#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

// A list of calls set in data: each entry names a target (a GameObject or a component), an
// operation the target's type registered by name, and an optional constant argument.
class ConfigurableEvent {
public:
    using Argument = std::variant<std::monostate, bool, int, float, std::string>;
    struct Entry {
        Ref<Object> target;
        std::string operation;
        Argument argument;
    };

    void Add(Ref<Object> target, std::string operation, Argument argument = {});
    void Clear() { _entries.clear(); }
    bool empty() const { return _entries.empty(); }
    const std::vector<Entry>& entries() const { return _entries; }

    // Where the entries came from ("templates/Door.json: components[0].fields.onOpen"), for messages.
    void SetSource(std::string source) { _source = std::move(source); }
    const std::string& source() const { return _source; }

    // Calls each entry in order. A dead target is skipped; an operation the target does not offer,
    // or an argument it does not take, is logged and skipped.
    void Invoke() const;

private:
    std::vector<Entry> _entries;
    std::string _source;
};

} // namespace eng
