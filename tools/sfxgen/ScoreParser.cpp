#include "tools/sfxgen/ScoreParser.h"

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "tools/sfxgen/SourceText.h"

namespace sfx {

// At tempo 120 a tick lasts 240 / 120 / 384 s, so 1536 ticks are 8 s, or 176400 samples at 22050
// Hz.
long Score::LoopSamples(int rate) const { return std::lround(double(loopTicks) * SecondsPerTick() * rate); }

namespace {

struct Instrument {
    Tone tone;
    bool fixedPitch = false; // drums: the note's letter only says "play"
    bool fixedHold = false;
};

struct Channel {
    std::string name;
    int line = 0;
    double vol = 1.0;
    std::string text;
    std::vector<int> lineOf; // source line of each character of text
};

// Reads one channel's notes. Lengths are 1/N of a whole note (N dividing 384), dots add half.
class ChannelReader {
public:
    // Keeps references to all its arguments, so they must outlive the reader. Octave, length,
    // volume, gate and instrument start from their defaults for each new reader, so nothing
    // carries over from one channel to the next.
    ChannelReader(const Channel& channel, const std::map<std::string, Instrument>& instruments, const Score& score,
                  const std::string& file)
        : _ch(channel), _instruments(instruments), _score(score), _file(file) {}

    long Read(std::vector<Tone>& notes) {
        struct Repeat {
            size_t start;
            int remaining;
        };
        std::vector<Repeat> repeats;
        while (_pos < _ch.text.size()) {
            const char c = _ch.text[_pos];
            const size_t at = _pos++;
            if (c == ' ' || c == '\t' || c == '|') continue;
            if (c >= 'a' && c <= 'g')
                Note(notes, c);
            else if (c == 'r')
                _tick += Length();
            else if (c == '^')
                Tie(notes);
            else if (c == 'o')
                _octave = Integer(0, 8, "octave");
            else if (c == '>')
                Octave(+1);
            else if (c == '<')
                Octave(-1);
            else if (c == 'l')
                _length = Length(false);
            else if (c == 'v')
                _velocity = Integer(0, 15, "volume");
            else if (c == 'q')
                _gate = Integer(1, 8, "gate");
            else if (c == '@')
                Select();
            else if (c == '[')
                repeats.push_back({_pos, -1});
            else if (c == ']') {
                if (repeats.empty()) Fail(at, "']' without '['");
                const int times = Digits() ? Integer(2, 64, "repeat count", _number) : 2;
                Repeat& r = repeats.back();
                if (r.remaining < 0) r.remaining = times - 1;
                if (r.remaining-- > 0)
                    _pos = r.start;
                else
                    repeats.pop_back();
            } else
                Fail(at, std::string("unexpected '") + c + "'");
        }
        if (!repeats.empty()) Fail(_ch.text.size() - 1, "'[' without ']'");
        return _tick;
    }

private:
    [[noreturn]] void Fail(size_t at, const std::string& what) const {
        // The index is clamped because an error at the end of the text points one past the last
        // character. A channel without any note lines falls back to its own line.
        const int line = _ch.lineOf.empty() ? _ch.line : _ch.lineOf[std::min(at, _ch.lineOf.size() - 1)];
        throw ParseError(_file, line, "channel '" + _ch.name + "': " + what);
    }

    // Reads an optional number into _number. Without a digit it returns false and leaves both _pos
    // and _number alone. The limit of four digits keeps std::stoi within range.
    bool Digits() {
        const size_t start = _pos;
        while (_pos < _ch.text.size() && _ch.text[_pos] >= '0' && _ch.text[_pos] <= '9') ++_pos;
        if (_pos == start) return false;
        if (_pos - start > 4) Fail(start, "number too long");
        _number = std::stoi(_ch.text.substr(start, _pos - start));
        return true;
    }

    int Integer(int lo, int hi, const char* what) {
        if (!Digits()) Fail(_pos, std::string(what) + " needs a number");
        return Integer(lo, hi, what, _number);
    }

    int Integer(int lo, int hi, const char* what, int value) {
        if (value < lo || value > hi)
            Fail(_pos - 1, std::string(what) + " must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        return value;
    }

    // A length written here, or the default; dots add half of what came before.
    long Length(bool orDefault = true) {
        const size_t at = _pos;
        long ticks = _length;
        if (Digits()) {
            // 4 gives 96 ticks and 3 gives 128, while 5 does not divide 384 and fails. Zero has to
            // be ruled out first, before the remainder is taken.
            if (_number <= 0 || Score::kTicksPerWhole % _number != 0)
                Fail(at, "length " + std::to_string(_number) + " does not divide a whole note into 384 ticks");
            ticks = Score::kTicksPerWhole / _number;
        } else if (!orDefault) {
            Fail(at, "'l' needs a length");
        }
        // Each dot adds half of the previous addition: "4.." is 96 + 48 + 24 = 168 ticks. "128."
        // fails because its 3 ticks cannot be halved.
        long add = ticks;
        while (_pos < _ch.text.size() && _ch.text[_pos] == '.') {
            ++_pos;
            if (add % 2 != 0) Fail(at, "too many dots for this length");
            add /= 2;
            ticks += add;
        }
        return ticks;
    }

    void Octave(int step) {
        _octave += step;
        if (_octave < 0 || _octave > 8) Fail(_pos - 1, "octave out of range");
    }

    void Select() {
        const size_t start = _pos;
        while (_pos < _ch.text.size() &&
               (std::isalnum(static_cast<unsigned char>(_ch.text[_pos])) || _ch.text[_pos] == '_'))
            ++_pos;
        const std::string name = _ch.text.substr(start, _pos - start);
        auto it = _instruments.find(name);
        if (it == _instruments.end()) Fail(start, "unknown instrument '" + name + "'");
        _instrument = &it->second;
    }

    void Note(std::vector<Tone>& notes, char letter) {
        const size_t at = _pos - 1;
        static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
        int semitone = kSemitone[letter - 'a'];
        while (_pos < _ch.text.size() && (_ch.text[_pos] == '+' || _ch.text[_pos] == '#' || _ch.text[_pos] == '-'))
            semitone += _ch.text[_pos++] == '-' ? -1 : 1;
        const long ticks = Length();
        if (!_instrument) Fail(at, "a note before any instrument ('@name')");
        Tone tone = _instrument->tone;
        if (!_instrument->fixedPitch) {
            const int midi = 12 * (_octave + 1) + semitone;
            tone.freq = 440.0 * std::exp2((midi - 69) / 12.0);
        }
        tone.start = double(_tick) * _score.SecondsPerTick();
        if (!_instrument->fixedHold) tone.hold = double(ticks * _gate) / 8.0 * _score.SecondsPerTick();
        tone.vol *= _ch.vol * _velocity / 15.0;
        notes.push_back(tone);
        _lastNote = notes.size() - 1;
        _lastTicks = ticks;
        _tick += ticks;
        _lastEnd = _tick;
    }

    // "c4^8": the note goes on; its gate applies to the whole length.
    void Tie(std::vector<Tone>& notes) {
        const size_t at = _pos - 1;
        const long ticks = Length();
        // A rest moves _tick but not _lastEnd, so a tie after a rest is refused. A note must have
        // been read to get past this check, so _instrument is set below.
        if (_lastNote == kNone || _lastEnd != _tick) Fail(at, "'^' must follow a note");
        // The hold is worked out again from the total, not added to: "c4^8" is 96 + 48 = 144
        // ticks, held for 126 at gate 7.
        _lastTicks += ticks;
        _tick += ticks;
        _lastEnd = _tick;
        if (!_instrument->fixedHold) notes[_lastNote].hold = double(_lastTicks * _gate) / 8.0 * _score.SecondsPerTick();
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);
    const Channel& _ch;
    const std::map<std::string, Instrument>& _instruments;
    const Score& _score;
    const std::string& _file;
    size_t _pos = 0;
    int _number = 0;
    long _tick = 0;
    int _octave = 4;
    long _length = Score::kTicksPerWhole / 4;
    int _velocity = 15;
    int _gate = 7;
    const Instrument* _instrument = nullptr;
    size_t _lastNote = kNone;
    long _lastTicks = 0;
    // Matches no tick, as positions start at 0.
    long _lastEnd = -1;
};

} // namespace

Score ParseScore(std::string_view text, const std::string& file) {
    Score score;
    std::map<std::string, Instrument> instruments;
    std::vector<Channel> channels;
    for (const SourceLine& line : SplitLines(text)) {
        if (line.indented) {
            if (channels.empty()) throw ParseError(file, line.number, "notes outside any channel");
            Channel& ch = channels.back();
            ch.text += line.text + " ";
            ch.lineOf.insert(ch.lineOf.end(), line.text.size() + 1, line.number);
            continue;
        }
        const std::vector<std::string> words = Words(line.text);
        const std::string& what = words[0];
        if (what == "tempo" || what == "lowpass") {
            if (words.size() != 2) throw ParseError(file, line.number, "expected '" + what + " <number>'");
            const double v = ParseNumber(words[1], file, line.number, what);
            if (v <= 0.0) throw ParseError(file, line.number, what + " must be more than 0");
            (what == "tempo" ? score.tempo : score.lowpass) = v;
        } else if (what == "instrument") {
            if (words.size() < 2) throw ParseError(file, line.number, "an instrument needs a name");
            Instrument inst;
            for (size_t i = 2; i < words.size(); ++i) {
                if (IsKey(words[i], "start")) throw ParseError(file, line.number, "an instrument has no start");
                inst.fixedPitch |= IsKey(words[i], "freq");
                inst.fixedHold |= IsKey(words[i], "hold");
                ApplyToneKey(inst.tone, words[i], file, line.number);
            }
            if (!instruments.emplace(words[1], inst).second)
                throw ParseError(file, line.number, "instrument '" + words[1] + "' is defined twice");
        } else if (what == "channel") {
            if (words.size() < 2) throw ParseError(file, line.number, "a channel needs a name");
            Channel& ch = channels.emplace_back();
            ch.name = words[1];
            ch.line = line.number;
            for (size_t i = 2; i < words.size(); ++i) {
                if (!IsKey(words[i], "vol"))
                    throw ParseError(file, line.number, "unknown channel option '" + words[i] + "'");
                ch.vol = ParseNumber(std::string_view(words[i]).substr(4), file, line.number, "vol");
                if (ch.vol < 0.0) throw ParseError(file, line.number, "vol must be 0 or more");
            }
        } else {
            throw ParseError(file, line.number, "unknown directive '" + what + "'");
        }
    }
    if (channels.empty()) throw ParseError(file, 1, "a score needs at least one channel");
    const Channel* first = nullptr;
    for (const Channel& ch : channels) {
        const long ticks = ChannelReader(ch, instruments, score, file).Read(score.notes);
        if (!first) {
            first = &ch;
            score.loopTicks = ticks;
        } else if (ticks != score.loopTicks) {
            auto beats = [](long t) {
                std::ostringstream out;
                constexpr long kTicksPerBeat = Score::kTicksPerWhole / 4;
                out << double(t) / kTicksPerBeat;
                return out.str();
            };
            throw ParseError(file, ch.line,
                             "channel '" + ch.name + "' lasts " + beats(ticks) + " beats but '" + first->name + "' " +
                                 beats(score.loopTicks) + ": every channel plays the whole loop");
        }
    }
    if (score.loopTicks == 0) throw ParseError(file, channels[0].line, "the loop is empty");
    return score;
}

} // namespace sfx
