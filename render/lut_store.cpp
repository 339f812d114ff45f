/*
 * Holds each parsed cube LUT beside a 3D RGBA texture built from it, under one map key. set
 * replaces both parts, and lookups of an unknown key return null or 0.
 */
#include "render/lut_store.h"

#include "render/textures.h"

#include <vector>

namespace brelo {

LutStore::~LutStore()
{
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.tex);
}

void LutStore::set(const std::string& key, CubeLUT lut)
{
    const std::size_t points = std::size_t(lut.size) * std::size_t(lut.size) * std::size_t(lut.size);
    // RGB triples are widened to RGBA, with alpha taken from the fill value 1. A size-17 LUT has
    // 4913 points, which makes 19652 floats.
    std::vector<float> rgba(points * 4, 1.0f);
    for (std::size_t i = 0; i < points; ++i)
        for (std::size_t k = 0; k < 3; ++k) rgba[i * 4 + k] = lut.data[i * 3 + k];

    // operator[] creates the entry on first use, and an old texture under the key is deleted
    // before the new one is made.
    Entry& entry = entries_[key];
    if (entry.tex) glDeleteTextures(1, &entry.tex);
    // The cube file's order (red fastest, then green, then blue) is the texture's
    // x, y, z order.
    entry.tex = createLutTexture(rgba.data(), lut.size);
    entry.lut = std::make_shared<const CubeLUT>(std::move(lut));
}

std::shared_ptr<const CubeLUT> LutStore::parsed(const std::string& key) const
{
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second.lut;
}

GLuint LutStore::texture(const std::string& key) const
{
    auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.tex;
}

} // namespace brelo
