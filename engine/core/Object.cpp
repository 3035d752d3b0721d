#include "engine/core/Object.h"

namespace eng {

namespace {
int g_nextId = 1;
}

Object::Object(std::string name) : _name(std::move(name)), _id(g_nextId++), _life(std::make_shared<char>(0)) {}

Object::~Object() = default;

} // namespace eng
