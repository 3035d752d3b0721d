#pragma once

#include <string>

#include "engine/data/Asset.h"

namespace eng {

// A sound by name: where it lives and how long it plays. The samples are the mixer's business.
class AudioClip final : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::AudioClip;

    AudioClip(std::string name, std::string path, float length, bool missing)
        : Asset(kKind, std::move(name), std::move(path)), _length(length), _missing(missing) {}

    // In seconds; read from WAV headers, 0 when unknown (other formats, missing file).
    float length() const { return _length; }
    // A placeholder standing in for a file that was not found.
    bool missing() const { return _missing; }

private:
    float _length;
    bool _missing;
};

} // namespace eng
