#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

// A named set of root objects. The engine keeps the active scene and one persistent scene
// for objects marked DontDestroyOnLoad.
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
    int rootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

} // namespace eng
