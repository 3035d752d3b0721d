#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace eng {

class Scene;

// Scenes by name. A load replaces the active scene at the start of the next frame; objects
// marked DontDestroyOnLoad stay. A scene is built by a builder registered under its name, or
// else by the loader (scene files under assets/).
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using Loader = std::function<bool(Scene&, const std::string& name)>;

    static void LoadScene(const std::string& name);

    void RequestLoad(const std::string& name) { _pending = name; }
    bool HasPendingLoad() const { return _pending.has_value(); }
    std::optional<std::string> TakePending() { return std::exchange(_pending, std::nullopt); }

    void RegisterScene(const std::string& name, Builder builder) { _builders[name] = std::move(builder); }
    void SetLoader(Loader loader) { _loader = std::move(loader); }
    // Fills `scene`; false (and a log line) when no builder or loader knows the name.
    bool Build(Scene& scene, const std::string& name) const;

private:
    std::optional<std::string> _pending;
    std::map<std::string, Builder> _builders;
    Loader _loader;
};

} // namespace eng
