#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/Asset.h"

namespace eng {

// A parsed JSON file (catalogues, tables): data:<name> is <name>.json under the asset root.
class DataAsset final : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Data;

    DataAsset(std::string name, std::string path, nlohmann::json json)
        : Asset(kKind, std::move(name), std::move(path)), _json(std::move(json)) {}

    const nlohmann::json& json() const { return _json; }

private:
    nlohmann::json _json;
};

} // namespace eng
