#pragma once

#include <memory>
#include <string>

#include "engine/data/Asset.h"
#include "engine/data/Blueprint.h"

namespace eng {

// A template file (templates/<name>.json), parsed once into its blueprint.
class TemplateAsset final : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Template;

    TemplateAsset(std::string name, std::string path, std::shared_ptr<const Blueprint> blueprint)
        : Asset(kKind, std::move(name), std::move(path)), _blueprint(std::move(blueprint)) {}

    // Shared, so an instantiation in progress keeps it even if Resources unloads meanwhile.
    const std::shared_ptr<const Blueprint>& blueprint() const { return _blueprint; }

private:
    std::shared_ptr<const Blueprint> _blueprint;
};

} // namespace eng
