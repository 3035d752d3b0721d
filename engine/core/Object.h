#pragma once

#include <memory>
#include <string>

namespace eng {

// Base of everything the engine owns and code may keep a Ref to. The lifetime token is what a
// Ref watches: it is released the moment the object is destroyed.
class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int GetInstanceID() const { return _id; }
    // False once destruction has begun: from then on every Ref to it is none.
    bool IsAlive() const { return _life != nullptr; }
    std::weak_ptr<const void> LifeToken() const { return _life; }

private:
    friend class Engine;
    // Called by the engine when destruction takes effect, before the memory goes.
    void ReleaseLifeToken() { _life.reset(); }

    std::string _name;
    int _id;
    std::shared_ptr<const void> _life;
};

} // namespace eng
