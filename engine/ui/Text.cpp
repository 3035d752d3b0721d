/*
 * Hands a text's fields to a visitor, the alignment by way of a table of names, and then lets
 * Graphic add its own.
 */
#include "engine/ui/Text.h"

#include "engine/data/FieldVisitor.h"

namespace eng {

namespace {
constexpr EnumName<TextAlignment> kAlignmentNames[] = {
    {TextAlignment::Left, "Left"},
    {TextAlignment::Center, "Center"},
    {TextAlignment::Right, "Right"},
};
} // namespace

void Text::Reflect(FieldVisitor& f) {
    f("text", text);
    f("fontSize", fontSize);
    f.Enum("alignment", alignment, kAlignmentNames);
    Graphic::Reflect(f);
}

} // namespace eng
