#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Dropdown;
}

namespace game {

// A developer scene picker: a dropdown of the build's scenes; choosing one loads it.
class SceneReader : public eng::Component {
    ENG_COMPONENT(SceneReader)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Start() override;
    void OnDestroy() override;

    void GoToScene(int id);

    eng::Ref<eng::Dropdown> sceneList;
    std::vector<std::string> scenesInBuild;

private:
    int _subscription = 0;
};

} // namespace game
