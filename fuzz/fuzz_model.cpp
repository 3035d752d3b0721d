// A map file and a line of swipes: the rules model and the scene play them side by side and
// must come to the same rest after every swipe.
//
// The input is the map's text, then optionally "\n#swipes:" and letters U, R, D, L.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ModelScene.h"
#include "app/Solver.h"
#include "fuzz/FuzzSupport.h"
#include "game/level/Room.h"

namespace {

constexpr std::string_view kSwipes = "\n#swipes:";
constexpr std::size_t kMaxSwipes = 24;

model::Outcome OutcomeOf(app::Solver::Outcome o) {
    switch (o) {
    case app::Solver::Outcome::Rest: return model::Outcome::Rest;
    case app::Solver::Outcome::Dead: return model::Outcome::Dead;
    case app::Solver::Outcome::Exit: return model::Outcome::Exit;
    case app::Solver::Outcome::Stuck: return model::Outcome::Stuck;
    }
    return model::Outcome::Stuck;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.rfind(kSwipes);
    const std::string_view map = input.substr(0, cut);
    std::string swipes = cut == std::string_view::npos ? std::string("RDLURDLU")
                                                       : std::string(input.substr(cut + kSwipes.size()));
    if (swipes.size() > kMaxSwipes) swipes.resize(kMaxSwipes);
    const std::string file =
        fuzz::WriteScratch("model.tmj", reinterpret_cast<const std::uint8_t*>(map.data()), map.size()).string();

    app::Solver scene;
    std::string error;
    if (!scene.Load(file, error)) return 0;
    app::ModelScene bridge;
    if (!bridge.Build(*scene.room(), *scene.figure(), error)) return 0;
    const model::Room& rules = bridge.model();
    model::State state = rules.start();
    std::string played;
    for (char c : swipes) {
        game::Direction d;
        switch (c) {
        case 'U': d = game::Direction::Up; break;
        case 'R': d = game::Direction::Right; break;
        case 'D': d = game::Direction::Down; break;
        case 'L': d = game::Direction::Left; break;
        default: continue;
        }
        played += c;
        model::State next;
        const model::Outcome expected = rules.Next(state, static_cast<model::Dir>(static_cast<int>(d)), next);
        // Out of the room the model stops following; nothing to compare.
        if (expected == model::Outcome::Stuck) return 0;
        const model::Outcome outcome = OutcomeOf(scene.Play(d));
        model::State read{};
        bool same = outcome == expected;
        if (same && outcome == model::Outcome::Rest) {
            model::Work want;
            rules.Unpack(next, want);
            rules.Pack(bridge.Read(*scene.room(), *scene.figure(), &want), read);
            same = read == next;
        }
        if (!same) {
            std::fprintf(stderr, "the model and the scene differ after the swipes %s\n  model: %s %s\n  scene: %s %s\n",
                         played.c_str(), model::ToString(expected), rules.Describe(next).c_str(),
                         model::ToString(outcome), rules.Describe(read).c_str());
            std::abort();
        }
        if (outcome != model::Outcome::Rest) return 0;
        state = next;
    }
    return 0;
}
