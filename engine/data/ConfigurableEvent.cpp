#include "engine/data/ConfigurableEvent.h"

#include "engine/core/Log.h"
#include "engine/data/OperationRegistry.h"

namespace eng {

void ConfigurableEvent::Add(Ref<Object> target, std::string operation, Argument argument) {
    _entries.push_back({std::move(target), std::move(operation), std::move(argument)});
}

void ConfigurableEvent::Invoke() const {
    // Copies: an operation may clear this event, or destroy the object that owns it, mid-way.
    const std::vector<Entry> entries = _entries;
    const std::string source = _source;
    for (const Entry& entry : entries) {
        Object* target = entry.target.Get();
        if (!target) continue;
        std::string error;
        if (!OperationRegistry::Invoke(*target, entry.operation, entry.argument, error))
            Log::Write(LogLevel::Error, source.empty() ? error : std::string(source).append(": ").append(error));
    }
}

} // namespace eng
