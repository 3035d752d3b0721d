#include "game/model/RoomModel.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstdlib>

namespace model {

namespace {

constexpr int kMaxPasses = 20;
constexpr int kMaxFenceChain = 32;
constexpr int kMaxBlockMoves = 256;
// A lock that toggles on every move would send the figure on for ever; the scene would too, so
// a swipe that keeps going past this is reported as stuck.
constexpr int kMaxRepeats = 64;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSlide = 0.5f;
constexpr float kBlockMove = 0.5f;
constexpr float kItemFlight = 1.0f;

constexpr int kFarthest = 100;
constexpr int kNone = -1;
constexpr int kWallHit = -2;
constexpr int kLavaHit = -3;

struct Vec {
    int x = 0, y = 0;
    bool operator==(const Vec&) const = default;
    Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
    Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
    Vec operator-() const { return {-x, -y}; }
};

Vec VectorOf(Dir d) {
    switch (d) {
    case Dir::Up: return {0, 1};
    case Dir::Right: return {1, 0};
    case Dir::Down: return {0, -1};
    case Dir::Left: return {-1, 0};
    }
    return {};
}

bool Horizontal(Vec d) { return d.y == 0 && (d.x == 1 || d.x == -1); }

struct Step {
    Vec at;
    int obj = kNone;
    Vec dir;
    Meet meet = Meet::Alive;
    bool jump = false;
    int floor = 0;
    bool checked = false;
};

// Deferred registry collections, by the time they run.
struct Pending {
    static constexpr int kMax = 96;
    std::array<float, kMax> at;
    int count = 0;
    bool overflow = false;
    void Add(float t) {
        if (count < kMax)
            at[static_cast<std::size_t>(count++)] = t;
        else
            overflow = true;
    }
};

// One swipe worked out on an unpacked room.
class Swipe {
public:
    static constexpr int kMarkedCells = 1024;
    using Marks = std::bitset<kMarkedCells>;

    // The cells the room's objects stand on, for a swipe from it.
    static Marks MarksOf(const Room& room, const Work& w) {
        Marks marks;
        for (int i = 0; i < w.count; ++i) {
            const Object& o = w.objects[static_cast<std::size_t>(i)];
            const int at = room.CellIndex(o.floor, o.x, o.y);
            if (o.exists && at >= 0 && at < kMarkedCells) marks.set(static_cast<std::size_t>(at));
        }
        return marks;
    }

    Swipe(const Room& room, Work& w, const Marks& marks)
        : _room(room), _w(w), _marked(marks), _markAll(room.cellCount() > kMarkedCells) {}

    Outcome Run(Dir dir) {
        for (int repeat = 0; repeat < kMaxRepeats; ++repeat) {
            const Outcome outcome = Once(dir);
            if (outcome != Outcome::Rest) return outcome;
            if (!_w.lockToggled || _lastMeet == Meet::Stop) {
                Advance(1e30f);
                return Outcome::Rest;
            }
            _w.lockToggled = false;
        }
        return Outcome::Stuck;
    }

private:
    Object& O(int i) { return _w.objects[static_cast<std::size_t>(i)]; }
    const ObjectInfo& I(int i) const { return _room.info(i); }
    Kind KindOf(int i) const {
        return _w.objects[static_cast<std::size_t>(i)].sunk ? Kind::SinkPad : _room.info(i).kind;
    }
    bool Pushable(int i) const { return !_w.objects[static_cast<std::size_t>(i)].sunk && _room.info(i).pushable; }
    std::uint8_t C(int f, Vec c) const { return _room.CellAt(f, c.x, c.y); }

    // Collections due by `t` run in time order.
    void Advance(float t) {
        for (;;) {
            int best = -1;
            for (int i = 0; i < _pending.count; ++i)
                if (_pending.at[static_cast<std::size_t>(i)] <= t &&
                    (best < 0 ||
                     _pending.at[static_cast<std::size_t>(i)] < _pending.at[static_cast<std::size_t>(best)]))
                    best = i;
            if (best < 0) return;
            _pending.at[static_cast<std::size_t>(best)] = _pending.at[static_cast<std::size_t>(--_pending.count)];
            Collect();
        }
    }

    void Collect() {
        if (_room.ordersDiffer()) _w.collected = true;
        for (int i = 0; i < _w.count; ++i) {
            Object& o = O(i);
            if (!o.exists || o.container < 0) continue;
            o.registered = true;
            o.floor = o.container;
            Mark(i);
        }
    }

    // The object the rules use at a cell: the first there that stops or holds the figure, else
    // the first, in the registry's order: floor containers in turn, each from its newest child.
    void Mark(int x, int y, int f) {
        const int at = _room.CellIndex(f, x, y);
        if (at >= 0 && at < kMarkedCells) _marked.set(static_cast<std::size_t>(at));
    }
    void Mark(int i) {
        const Object& o = _w.objects[static_cast<std::size_t>(i)];
        Mark(o.x, o.y, o.floor);
    }

    int ObjectAt(Vec c, int f) const {
        if (!_markAll) {
            const int at = _room.CellIndex(f, c.x, c.y);
            // Outside the room nothing is marked: objects that left it are looked for there.
            if (at >= 0 && !_marked.test(static_cast<std::size_t>(at))) return kNone;
        }
        int first = kNone;
        int firstRank = 0;
        int preferred = kNone;
        int preferredRank = 0;
        for (int i = 0; i < _w.count; ++i) {
            const Object& o = _w.objects[static_cast<std::size_t>(i)];
            if (!o.exists || !o.registered || o.offGrid || o.floor != f || o.x != c.x || o.y != c.y) continue;
            const int container = o.container < 0 ? 64 : o.container;
            const int rank = !_w.collected && _room.ordersDiffer()
                                 ? (o.container < 0 ? 4096 + i : i)
                                 : container * 65536 + (o.joined ? 256 - o.joined : 256 + I(i).childRank);
            if (first == kNone || rank < firstRank) {
                first = i;
                firstRank = rank;
            }
            if ((o.meet == Meet::Stop || o.meet == Meet::Stuck) && (preferred == kNone || rank < preferredRank)) {
                preferred = i;
                preferredRank = rank;
            }
        }
        return preferred != kNone ? preferred : first;
    }

    // The object becomes its container's newest child.
    void Join(int i, int container) {
        int newest = 0;
        for (int k = 0; k < _w.count; ++k)
            newest = std::max(newest, static_cast<int>(_w.objects[static_cast<std::size_t>(k)].joined));
        Object& o = O(i);
        o.container = static_cast<std::int8_t>(container);
        o.joined = static_cast<std::uint8_t>(std::min(newest + 1, 255));
    }

    Vec PosOf(int i) { return {O(i).x, O(i).y}; }

    // --- fences ---
    // The fence's interaction direction, by its side.
    static Vec FenceI(int side) {
        switch (side) {
        case 0: return {0, -1};
        case 1: return {0, 1};
        case 2: return {1, 0};
        case 3: return {-1, 0};
        }
        return {};
    }
    bool FenceTurnsBack(int i, Vec d) const {
        const int side = I(i).fenceSide;
        const Vec f = FenceI(side);
        switch (side) {
        case 0: return d.y - f.y < 0.01f;
        case 1: return d.y - f.y > 0.01f;
        case 2: return d.x - f.x > 0.01f;
        case 3: return d.x - f.x < 0.01f;
        }
        return false;
    }
    int FenceOther(int i, Vec d) const {
        const int side = I(i).fenceSide;
        const Vec f = FenceI(side);
        bool none = false;
        switch (side) {
        case 0: none = d.y - f.y > 0.01f; break;
        case 1: none = d.y - f.y < 0.01f; break;
        case 2: none = d.x - f.x < 0.01f; break;
        case 3: none = d.x - f.x > 0.01f; break;
        }
        if (none) return kNone;
        const int other = I(i).other;
        return other >= 0 && _w.objects[static_cast<std::size_t>(other)].exists ? other : kNone;
    }
    bool FenceCanWalk(int i, Vec d, bool isFirst) const {
        const int side = I(i).fenceSide;
        const Vec f = FenceI(side);
        const bool vertical = side == 0 || side == 1;
        const bool horizontal = side == 2 || side == 3;
        const int a = std::abs(d.y + f.y);
        if (a == 0) {
            if (vertical) return false;
        } else if (a > 1 && vertical) {
            return isFirst;
        }
        const int b = std::abs(d.x + f.x);
        if (b == 0) return !horizontal;
        if (b > 1 && horizontal) return isFirst;
        return true;
    }

    int FindNotTriggered(int o, Vec d) const {
        for (int links = 0; o >= 0 && links < kMaxFenceChain; ++links) {
            if (!_w.objects[static_cast<std::size_t>(o)].triggered) return o;
            o = I(o).kind == Kind::Fence ? FenceOther(o, d) : kNone;
        }
        return kNone;
    }

    Step PlayerMoveOf(int i, Vec d) {
        Object& o = O(i);
        Step s;
        s.dir = d;
        s.obj = i;
        s.checked = true;
        s.floor = o.floor;
        const Vec p = PosOf(i);
        if (I(i).kind == Kind::Stairs) {
            const Vec up{I(i).stairsDx, I(i).stairsDy};
            s.floor = d == up ? I(i).stairsTarget : d == -up ? I(i).stairsFrom : 0;
            s.at = p;
            s.meet = o.meet;
            return s;
        }
        if (I(i).kind == Kind::Fence) {
            s.at = FenceTurnsBack(i, d) ? p - d : p;
            s.meet = o.meet;
            o.triggered = true;
            return s;
        }
        s.at = o.meet == Meet::Alive ? p : p - d;
        s.meet = o.meet;
        o.triggered = true;
        return s;
    }

    bool CheckObject(int there, Vec d, Step& s) {
        const int o = FindNotTriggered(there, d);
        if (o < 0) return false;
        s = PlayerMoveOf(o, d);
        return true;
    }

    void Probe(Vec S, Vec d, int F, int k, Step& s) {
        const Vec T = k == 0 ? S : Vec{S.x + k * d.x, S.y + k * d.y};
        const bool known = F >= 0 && F < _room.floors();
        const std::uint8_t cell = C(F, T);
        const int there = known ? ObjectAt(T, F) : kNone;
        bool settled = false;
        if (there >= 0 && CheckObject(there, d, s) && s.checked) settled = true;
        if (!settled && (cell & Room::kWall) && F < _room.floors()) {
            s = Step{};
            s.at = T - d;
            s.obj = kWallHit;
            s.dir = d;
            s.meet = Meet::Stop;
            s.floor = F;
            s.checked = true;
            settled = true;
        }
        if (!settled && known && (cell & Room::kLava)) {
            s = Step{};
            s.at = T;
            s.obj = kLavaHit;
            s.dir = d;
            s.meet = Meet::InLava;
            s.floor = F;
            s.checked = true;
            settled = true;
        }
        if (!settled) CheckFloor(cell, T, F, d, S, s);
    }

    void Made(Step& s, Vec at, Vec d, bool jump, int F) {
        s.at = at;
        s.obj = kNone;
        s.dir = d;
        s.meet = Meet::Alive;
        s.jump = jump;
        s.floor = F;
        s.checked = true;
    }

    void CheckFloor(std::uint8_t cell, Vec T, int F, Vec d, Vec S, Step& s) {
        if (F < 0 || F >= _room.floors()) {
            s = Step{};
            return;
        }
        const int L = std::max(0, F - 1);
        const bool horizontal = Horizontal(d);
        const int startObject = ObjectAt(S, L);
        const bool onBlock = startObject >= 0 && KindOf(startObject) == Kind::Block;
        if (cell & Room::kGround) {
            Made(s, onBlock ? T + Vec{0, 1} : T, d, false, F);
            return;
        }
        if (T == S && startObject >= 0 && KindOf(startObject) == Kind::Stairs &&
            (I(startObject).stairsTarget == F || I(startObject).stairsFrom == F)) {
            Made(s, T, d, false, F);
            return;
        }
        const bool wallBelow = (C(L, T) & Room::kWall) != 0;
        const Vec P = horizontal ? T - Vec{0, 1} : T;
        const int below = ObjectAt(P, L);
        if (below >= 0 && KindOf(below) == Kind::Block) {
            Made(s, T, {d.x, -1}, true, F);
            s.at = PosOf(below);
            return;
        }
        const int pushable = below >= 0 && Pushable(below) ? below : kNone;
        if (below < 0 && onBlock) {
            const Vec Q = horizontal ? T + Vec{0, 1} : T;
            if (C(F, Q) & Room::kGround) {
                Made(s, Q, d, true, F);
                return;
            }
        }
        if ((!wallBelow || horizontal) && pushable < 0) {
            if (!horizontal && L == F) {
                Made(s, S, d, false, F);
                s.meet = Meet::Stop;
                return;
            }
            Vec c = T;
            Vec fall = d;
            int k = 0;
            if (horizontal) {
                c.x -= d.x;
                fall = {d.x, -1};
                k = 1;
            }
            Probe(c, fall, L, k, s);
            s.dir = fall;
            s.jump = true;
            s.floor = L;
            if (!horizontal) s.meet = Meet::Falling;
            return;
        }
        const int there = ObjectAt(T, F);
        if (there < 0 || !CheckObject(there, d, s)) s = Step{};
        s.at = T;
        s.obj = pushable;
        s.dir = d;
        s.jump = true;
        s.floor = F;
        s.checked = true;
    }

    // --- planning ---

    bool Marked(Vec c, int f) const {
        if (_markAll) return true;
        const int at = _room.CellIndex(f, c.x, c.y);
        return at < 0 || _marked.test(static_cast<std::size_t>(at));
    }
    bool Plain(Vec c, int f) const { return (C(f, c) & (Room::kGround | Room::kWall | Room::kLava)) == Room::kGround; }

    // A pass over plain ground: both cells hold ground and nothing else, and nothing stands under
    // the figure on the floor below. Both probes would be plain slides that touch nothing.
    bool PlainSlide(Vec from, Vec v, int floor, Step& step) const {
        if (floor < 0 || floor >= _room.floors()) return false;
        const int below = std::max(0, floor - 1);
        const Vec to = from + v;
        if (!Plain(from, floor) || Marked(from, floor) || Marked(from, below)) return false;
        if (!Plain(to, floor) || Marked(to, floor)) return false;
        step.at = to;
        step.obj = kNone;
        step.dir = v;
        step.meet = Meet::Alive;
        step.jump = false;
        step.floor = floor;
        step.checked = true;
        return true;
    }

    void CheckNextPath(Dir dir, int stepIndex, int floor) {
        const Vec v = VectorOf(dir);
        for (;;) {
            if (++_loopCount > kMaxPasses) return;
            const Vec from = _count == 0 ? Vec{_w.x, _w.y} : StepAt(_count - 1).at;
            if (stepIndex == 1 && _count < kMaxSteps) {
                Step plain;
                if (PlainSlide(from, v, floor, plain)) {
                    StepAt(_count++) = plain;
                    continue;
                }
            }
            Step own;
            // On plain ground with nothing here or under it the own cell's probe is a plain slide.
            const bool plainHere = floor >= 0 && floor < _room.floors() && Plain(from, floor) && !Marked(from, floor) &&
                                   !Marked(from, std::max(0, floor - 1));
            if (plainHere) {
                own.meet = Meet::Alive;
                own.obj = kNone;
            } else {
                Probe(from, v, floor, 0, own);
            }
            Step step;
            if (own.meet != Meet::Stuck) {
                if (own.obj >= 0) O(own.obj).triggered = false;
                Probe(from, v, floor, stepIndex, step);
            } else {
                step = own;
            }
            if (!step.checked) break;
            if (_count >= kMaxSteps) break;
            StepAt(_count++) = step;
            floor = step.floor;
            if (step.meet != Meet::Stuck) {
                if (step.meet == Meet::InLava || step.meet == Meet::Stop) break;
                stepIndex = 1;
                continue;
            }
            const int object = step.obj;
            if (object < 0) break;
            const bool isFirst = PosOf(object) == Vec{_w.x, _w.y};
            const bool fence = I(object).kind == Kind::Fence;
            const bool canWalk = fence && FenceCanWalk(object, step.dir, isFirst);
            const bool hasOther = fence && FenceOther(object, step.dir) >= 0;
            if (hasOther && !canWalk) {
                CheckNextPath(dir, 0, floor);
                break;
            }
            if (!canWalk) break;
            stepIndex = hasOther ? 0 : 1;
        }
    }

    // --- what objects do when hit ---

    void Hit(int i) {
        _w.moveFirstStep = 1;
        O(i).triggered = false;
    }

    // A thrown or knocked item lands: on the figure, or at `to`, maybe a floor down.
    void Land(int item, Vec to, bool pickUp, float t) {
        Object& o = O(item);
        o.x = static_cast<std::int16_t>(to.x);
        o.y = static_cast<std::int16_t>(to.y);
        Mark(item);
        if (pickUp) {
            _pending.Add(t + 0.1f);
            Hit(item);
            Collect(item);
            return;
        }
        if (C(o.floor, to) & Room::kGround) return;
        if (o.floor <= 0) return;
        Join(item, o.floor - 1);
        _pending.Add(t + kFrame);
    }

    void Collect(int i) {
        Object& o = O(i);
        if (I(i).kind == Kind::Coin) ++_w.coins;
        if (I(i).kind == Kind::Key && _w.keys < 255) ++_w.keys;
        o.exists = false;
    }

    void Interact(int i, Vec d, float t) {
        Object& o = O(i);
        switch (KindOf(i)) {
        case Kind::Other:
        case Kind::Fence:
        case Kind::KeyDoor:
        case Kind::LockedDoor: Hit(i); break;
        case Kind::Exit: _exit = true; break;
        case Kind::Door:
            Hit(i);
            o.meet = Meet::Alive;
            o.toggle = !o.toggle;
            break;
        case Kind::Switch:
            Hit(i);
            o.toggle = !o.toggle;
            break;
        case Kind::Torch:
            Hit(i);
            if (d == Vec{I(i).torchDx, I(i).torchDy}) o.toggle = !o.toggle;
            break;
        case Kind::Button: {
            Hit(i);
            o.toggle = !o.toggle;
            const int lock = I(i).other;
            if (lock >= 0 && I(lock).kind == Kind::LockedDoor) {
                Object& door = O(lock);
                if (door.toggle) {
                    door.toggle = false;
                    door.meet = Meet::Alive;
                } else {
                    door.toggle = true;
                    door.meet = Meet::Stop;
                }
                _w.lockToggled = true;
            }
            break;
        }
        case Kind::Coin:
        case Kind::Key:
            Hit(i);
            Collect(i);
            break;
        case Kind::SinkPad:
            Advance(t);
            o.registered = false;
            break;
        case Kind::Stairs:
            Hit(i);
            _w.moveFirstStep = 0;
            break;
        case Kind::Chest: ChestHit(i, d, t); break;
        case Kind::Table: TableHit(i, d, t); break;
        case Kind::Block: Push(i, d, t); break;
        }
    }

    void ChestHit(int i, Vec d, float t) {
        Hit(i);
        Object& chest = O(i);
        chest.toggle = !chest.toggle;
        const int item = I(i).other;
        if (!chest.holds || item < 0 || !O(item).exists) return;
        chest.holds = false;
        Object& it = O(item);
        const bool pickUp = d == Vec{0, 1};
        it.floor = chest.floor;
        Join(item, chest.container);
        const Vec p = PosOf(i);
        Vec to = p + Vec{0, -1};
        if (C(it.floor, to) & Room::kLava) to = p + Vec{0, 1};
        it.registered = true;
        _pending.Add(t + kItemFlight - 2.0f * kFrame);
        Land(item, to, pickUp, t + kItemFlight);
    }

    void TableHit(int i, Vec dir, float t) {
        Hit(i);
        Object& table = O(i);
        const int item = I(i).other;
        if (!table.holds || item < 0 || !O(item).exists) return;
        const Vec p = PosOf(i);
        Vec d = dir;
        auto wall = [&](Vec step) { return (C(table.floor, p + step) & Room::kWallOwn) != 0; };
        if (wall(d)) {
            d = d.x == 0 ? Vec{1, 0} : Vec{0, 1};
            if (wall(d)) d = d.x != 0 ? Vec{0, -1} : Vec{-1, 0};
        }
        const bool inLava = (C(table.floor, p + d) & Room::kLava) != 0;
        if (ObjectAt(p + d, table.floor) >= 0) return;
        Object& it = O(item);
        Join(item, table.container);
        it.floor = table.floor;
        table.holds = false;
        _pending.Add(t + kItemFlight - 2.0f * kFrame);
        if (inLava) {
            it.exists = false;
            return;
        }
        Land(item, p + d, false, t + kItemFlight);
    }

    void Push(int i, Vec dir, float t) {
        Advance(t);
        Vec d = dir;
        if (d.x != 0 && d.y != 0) d.x = 0;
        Object& b = O(i);
        Vec from = PosOf(i);
        int moves = 0;
        enum class S { Normal, Lava, Fall, NoMove, Bounce } state = S::Normal;
        Vec target = from;
        do {
            const Vec c = from;
            const Vec tt = c + d;
            const int f = b.floor;
            if (f < 0 || f >= _room.floors()) {
                target = c;
                state = S::NoMove;
                ++moves;
                break;
            }
            const int ahead = ObjectAt(tt, f);
            Vec check = c;
            bool sink = false;
            if (ahead < 0) {
                target = tt;
                state = S::Normal;
                check = tt;
            } else if (KindOf(ahead) == Kind::SinkPad) {
                target = tt;
                state = S::Bounce;
                sink = true;
            } else {
                target = c;
                state = S::NoMove;
            }
            const bool lava = (C(f, check) & Room::kLava) != 0;
            if (!(C(f, check) & Room::kGround)) {
                const int L = std::max(0, f - 1);
                int below = ObjectAt(target + Vec{0, -1}, L);
                if (below >= 0 && !Pushable(below)) below = kNone;
                if (below < 0) {
                    const Vec fall = check - Vec{0, 1};
                    target = fall;
                    if (C(L, fall) & Room::kGround) state = S::Fall;
                }
            } else if (C(f, check) & Room::kWall) {
                target = c;
                state = S::NoMove;
            } else if (lava && !sink) {
                state = S::Lava;
            }
            if (moves == 0 && state == S::NoMove) return; // a bump: nothing moves
            ++moves;
            from = target;
        } while (state == S::Bounce && moves < kMaxBlockMoves);
        const float done = t + kBlockMove * static_cast<float>(moves);
        b.x = static_cast<std::int16_t>(target.x);
        b.y = static_cast<std::int16_t>(target.y);
        Mark(i);
        if (std::abs(target.x) > kFarthest || std::abs(target.y) > kFarthest) _lost = true;
        if (state == S::Lava) {
            // It sinks and leaves its pad, which the next collection finds.
            b.exists = I(i).leavesPad;
            b.registered = false;
            b.sunk = true;
            b.meet = Meet::Alive;
            Join(i, b.container);
            _pending.Add(done + kFrame);
            return;
        }
        if (state == S::Fall) {
            if (b.floor <= 0) return;
            if (!(C(b.floor, target) & Room::kGround) && b.container >= 0) {
                Join(i, b.container - 1);
                _pending.Add(done + kFrame);
            }
            b.floor = static_cast<std::int8_t>(b.floor - 1);
            Mark(i);
        }
    }

    Outcome Once(Dir dir) {
        _count = 0;
        _loopCount = 0;
        CheckNextPath(dir, _w.moveFirstStep, _w.floor);
        float t = _clock;
        Step last;
        for (int i = 0; i < _count; ++i) {
            const Step& step = StepAt(i);
            last = step;
            t += step.jump ? 2.0f * kSlide : kSlide;
            _w.x = static_cast<std::int16_t>(step.at.x);
            _w.y = static_cast<std::int16_t>(step.at.y);
            _w.floor = static_cast<std::int8_t>(step.floor);
            // A figure sent out of the room beyond the cells a state holds: the model stops following.
            if (std::abs(step.at.x) > kFarthest || std::abs(step.at.y) > kFarthest) return Outcome::Stuck;
            const bool isLast = i + 1 == _count;
            if (isLast && step.meet == Meet::InLava) return Outcome::Dead;
            if (isLast && step.obj >= 0 && I(step.obj).keyDoor && _w.keys > 0) {
                _w.keys = 0;
                if (I(step.obj).kind == Kind::KeyDoor) O(step.obj).meet = Meet::Alive;
            }
            if (step.obj >= 0) {
                Interact(step.obj, step.dir, t);
                if (_exit) return Outcome::Exit;
                // A block pushed out beyond the cells a state holds: the model stops following.
                if (_lost) return Outcome::Stuck;
            } else if (step.obj == kWallHit || step.obj == kLavaHit) {
                // Walls and lava take the hit as any object does (a fall into lava lands alive).
                _w.moveFirstStep = 1;
            }
        }
        for (int i = 0; i < _count; ++i) {
            const int o = StepAt(i).obj;
            if (o >= 0) O(o).triggered = false;
        }
        _lastMeet = last.meet;
        _clock = t;
        return Outcome::Rest;
    }

    static constexpr int kMaxSteps = 64;
    const Room& _room;
    Work& _w;
    // Written before read: left unmade, as a swipe rarely takes more than a few steps.
    union StepSlot {
        Step step;
        StepSlot() {}
    };
    StepSlot _slots[kMaxSteps];
    Step& StepAt(int i) { return _slots[i].step; }
    // Cells that may hold an object: most cells hold none, and most probes need not look.
    Marks _marked;
    bool _markAll = false;
    int _count = 0;
    int _loopCount = 0;
    float _clock = 0.0f;
    Meet _lastMeet = Meet::Stop;
    bool _exit = false;
    bool _lost = false;
    Pending _pending;
};

} // namespace

const char* ToString(Kind kind) {
    switch (kind) {
    case Kind::Other: return "Other";
    case Kind::Exit: return "Exit";
    case Kind::Door: return "Door";
    case Kind::LockedDoor: return "LockedDoor";
    case Kind::KeyDoor: return "KeyLockedDoor";
    case Kind::Chest: return "Chest";
    case Kind::Table: return "Table";
    case Kind::Switch: return "SwitchButton";
    case Kind::Torch: return "WallTorch";
    case Kind::Button: return "FloorButton";
    case Kind::Coin: return "Coin";
    case Kind::Key: return "Key";
    case Kind::SinkPad: return "SinkPad";
    case Kind::Stairs: return "Stairs";
    case Kind::Fence: return "Fence";
    case Kind::Block: return "MovingBlock";
    }
    return "?";
}

const char* ToString(Outcome outcome) {
    switch (outcome) {
    case Outcome::Rest: return "rest";
    case Outcome::Dead: return "dead";
    case Outcome::Exit: return "exit";
    case Outcome::Stuck: return "stuck";
    }
    return "?";
}

void Room::SetBounds(int minX, int minY, int width, int height, int floors) {
    _minX = minX;
    _minY = minY;
    _width = width;
    _height = height;
    _floors = floors;
    _cells.assign(static_cast<std::size_t>(width) * height * floors, 0);
}

void Room::SetCell(int floor, int x, int y, std::uint8_t bits) {
    const int cx = x - _minX, cy = y - _minY;
    if (floor < 0 || floor >= _floors || cx < 0 || cy < 0 || cx >= _width || cy >= _height) return;
    _cells[Offset(floor, cx, cy)] = bits;
}

int Room::AddObject(const ObjectInfo& info, const Object& at) {
    _infos.push_back(info);
    _initial.push_back(at);
    if (info.kind == Kind::Coin) ++_coinsInRoom;
    return static_cast<int>(_infos.size()) - 1;
}

bool Room::Finish(const Work& start, std::string& error) {
    if (static_cast<int>(_infos.size()) > Work::kMaxObjects) {
        error = "the room holds " + std::to_string(_infos.size()) + " objects; the model takes at most " +
                std::to_string(Work::kMaxObjects);
        return false;
    }
    std::size_t at = 5;
    _slots.clear();
    for (const ObjectInfo& info : _infos) {
        Slot slot;
        slot.moves = info.kind == Kind::Block || info.kind == Kind::Coin || info.kind == Kind::Key;
        slot.at = static_cast<std::uint16_t>(at);
        at += slot.moves ? 5 : 2;
        _slots.push_back(slot);
    }
    _packedBytes = at;
    _ordersDiffer = false;
    for (std::size_t i = 0; i < _initial.size(); ++i)
        for (std::size_t j = i + 1; j < _initial.size(); ++j)
            if (_initial[i].container == _initial[j].container && _initial[i].container >= 0 &&
                _infos[i].childRank > _infos[j].childRank)
                _ordersDiffer = true;
    if (at > State::kBytes) {
        error = "the room's state takes " + std::to_string(at) + " bytes; a packed state holds " +
                std::to_string(State::kBytes);
        return false;
    }
    Pack(start, _start);
    return true;
}

namespace {
std::uint8_t Flags(const Object& o) {
    const int meet = o.meet == Meet::Alive ? 0 : o.meet == Meet::Stop ? 1 : 2;
    return static_cast<std::uint8_t>((o.exists ? 1 : 0) | (o.registered ? 2 : 0) | (o.triggered ? 4 : 0) |
                                     (o.toggle ? 8 : 0) | (o.holds ? 16 : 0) | (o.offGrid ? 32 : 0) | (meet << 6));
}
void FromFlags(std::uint8_t f, Object& o) {
    o.exists = f & 1;
    o.registered = f & 2;
    o.triggered = f & 4;
    o.toggle = f & 8;
    o.holds = f & 16;
    o.offGrid = f & 32;
    const int meet = f >> 6;
    o.meet = meet == 0 ? Meet::Alive : meet == 1 ? Meet::Stop : Meet::Stuck;
}
} // namespace

void Room::Pack(const Work& w, State& s) const {
    s.words.fill(0);
    std::uint8_t* b = s.bytes();
    b[0] = static_cast<std::uint8_t>(static_cast<std::int8_t>(w.x));
    b[1] = static_cast<std::uint8_t>(static_cast<std::int8_t>(w.y));
    b[2] = static_cast<std::uint8_t>((w.floor & 7) | (w.moveFirstStep ? 8 : 0) | (w.lockToggled ? 16 : 0) |
                                     (w.collected ? 32 : 0));
    b[3] = w.keys;
    b[4] = w.coins;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Object& o = w.objects[i];
        std::uint8_t* p = b + _slots[i].at;
        // A gone object is gone, wherever it was.
        if (!o.exists) continue;
        p[0] = Flags(o);
        p[1] = static_cast<std::uint8_t>((o.floor & 7) | (o.sunk ? 8 : 0) | ((o.container + 1) << 4));
        if (_slots[i].moves) {
            p[2] = static_cast<std::uint8_t>(static_cast<std::int8_t>(o.x));
            p[3] = static_cast<std::uint8_t>(static_cast<std::int8_t>(o.y));
            p[4] = o.joined;
        }
    }
}

void Room::Unpack(const State& s, Work& w) const {
    const std::uint8_t* b = s.bytes();
    w.x = static_cast<std::int8_t>(b[0]);
    w.y = static_cast<std::int8_t>(b[1]);
    w.floor = static_cast<std::int8_t>(b[2] & 7);
    w.moveFirstStep = (b[2] & 8) ? 1 : 0;
    w.lockToggled = (b[2] & 16) != 0;
    w.collected = (b[2] & 32) != 0;
    w.keys = b[3];
    w.coins = b[4];
    w.count = static_cast<int>(_slots.size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Object& o = w.objects[i];
        o = _initial[i];
        const std::uint8_t* p = b + _slots[i].at;
        FromFlags(p[0], o);
        o.floor = static_cast<std::int8_t>(p[1] & 7);
        o.sunk = (p[1] & 8) != 0;
        o.container = static_cast<std::int8_t>((p[1] >> 4) - 1);
        if (_slots[i].moves) {
            o.x = static_cast<std::int8_t>(p[2]);
            o.y = static_cast<std::int8_t>(p[3]);
            o.joined = p[4];
        }
    }
}

int Room::Coins(const State& s) const { return s.bytes()[4]; }

namespace {

// Only the order of arrivals within a container matters: number them 1, 2, ... there, so
// equal rooms pack equal.
void Renumber(Work& w, int floors) {
    bool any = false;
    for (int i = 0; i < w.count && !any; ++i) any = w.objects[static_cast<std::size_t>(i)].joined != 0;
    if (!any) return;
    for (int container = -1; container < floors; ++container) {
        std::uint8_t n = 0;
        for (;;) {
            int next = -1;
            for (int i = 0; i < w.count; ++i) {
                const Object& o = w.objects[static_cast<std::size_t>(i)];
                if (!o.exists || o.container != container || o.joined <= n) continue;
                if (next < 0 || o.joined < w.objects[static_cast<std::size_t>(next)].joined) next = i;
            }
            if (next < 0) break;
            w.objects[static_cast<std::size_t>(next)].joined = ++n;
        }
    }
}

void CopyWork(const Work& from, Work& to) {
    to.x = from.x;
    to.y = from.y;
    to.floor = from.floor;
    to.moveFirstStep = from.moveFirstStep;
    to.lockToggled = from.lockToggled;
    to.collected = from.collected;
    to.keys = from.keys;
    to.coins = from.coins;
    to.count = from.count;
    std::copy(from.objects.begin(), from.objects.begin() + from.count, to.objects.begin());
}

} // namespace

Outcome Room::Next(const State& from, Dir dir, State& to) const {
    Work w;
    Unpack(from, w);
    Swipe swipe(*this, w, Swipe::MarksOf(*this, w));
    const Outcome outcome = swipe.Run(dir);
    Renumber(w, _floors);
    Pack(w, to);
    return outcome;
}

void Room::Expand(const State& from, std::array<State, 4>& to, std::array<Outcome, 4>& outcomes) const {
    Work base;
    Unpack(from, base);
    const Swipe::Marks marks = Swipe::MarksOf(*this, base);
    Work w;
    for (int d = 0; d < 4; ++d) {
        CopyWork(base, w);
        Swipe swipe(*this, w, marks);
        outcomes[static_cast<std::size_t>(d)] = swipe.Run(static_cast<Dir>(d));
        Renumber(w, _floors);
        Pack(w, to[static_cast<std::size_t>(d)]);
    }
}

std::string Room::Describe(const State& s) const {
    Work w;
    Unpack(s, w);
    char line[160];
    std::snprintf(line, sizeof line, "figure (%d, %d) floor %d first %d go-on %d keys %d coins %d", w.x, w.y, w.floor,
                  w.moveFirstStep, w.lockToggled ? 1 : 0, w.keys, w.coins);
    std::string out = line;
    for (int i = 0; i < w.count; ++i) {
        const Object& o = w.objects[static_cast<std::size_t>(i)];
        if (!o.exists) {
            std::snprintf(line, sizeof line, "; %s gone", info(i).name.c_str());
        } else {
            std::snprintf(line, sizeof line, "; %s (%d, %d) f%d c%d%s%s%s%s%s meet %d", info(i).name.c_str(), o.x, o.y,
                          o.floor, o.container, o.registered ? "" : " unlisted", o.triggered ? " triggered" : "",
                          o.toggle ? " on" : "", o.holds ? " holds" : "", o.offGrid ? " off-grid" : "",
                          static_cast<int>(o.meet));
        }
        out += line;
    }
    return out;
}

} // namespace model
