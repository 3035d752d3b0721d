#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

// A line of interface text. Only its content and layout wishes for now; fonts come with drawing.
class Text : public Graphic {
    ENG_COMPONENT(Text)

public:
    using TextAlignment = eng::TextAlignment;

    void Reflect(FieldVisitor& f) override;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    std::string text;
    int fontSize = 32;
    TextAlignment alignment = TextAlignment::Center;
};

} // namespace eng
