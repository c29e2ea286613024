/*
 * Keeps a material's colours as a list of name and value pairs searched from the front, with
 * "_Color" put in at construction so the main colour is the first entry found.
 */
#include "platform/render/material.h"

namespace pl {

Material::Material(std::string n) : name(std::move(n)) {
    colors_.emplace_back(std::string(kMainColor), Color::white());
}

Color Material::getColor(std::string_view property) const {
    for (const auto& [key, value] : colors_)
        if (key == property) return value;
    return Color::white();
}

void Material::setColor(std::string_view property, Color c) {
    ++version_;
    for (auto& [key, value] : colors_)
        if (key == property) {
            value = c;
            return;
        }
    colors_.emplace_back(std::string(property), c);
}

bool Material::hasProperty(std::string_view property) const {
    for (const auto& entry : colors_)
        if (entry.first == property) return true;
    return false;
}

// An unset emission has to be clear, because getColor() would answer white and the surface would
// glow.
Color Material::emission() const {
    return hasProperty(kEmissionColor) ? getColor(kEmissionColor) : Color::clear();
}

}  // namespace pl
