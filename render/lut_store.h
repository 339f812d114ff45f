#pragma once

#include "model/cube_lut.h"

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <string>

namespace brelo {

// Parsed cube LUTs and their 3D textures, by key (a lut layer's path). Textures stay
// until replaced under the same key or the renderer goes.
class LutStore {
public:
    LutStore() = default;
    ~LutStore();
    LutStore(const LutStore&) = delete;
    LutStore& operator=(const LutStore&) = delete;

    // Stores the LUT and (re)creates its texture; needs the renderer's context current.
    void set(const std::string& key, CubeLUT lut);
    std::shared_ptr<const CubeLUT> parsed(const std::string& key) const;
    // 0 when no texture is held under the key.
    GLuint texture(const std::string& key) const;

private:
    struct Entry {
        std::shared_ptr<const CubeLUT> lut;
        GLuint tex = 0;
    };
    std::map<std::string, Entry> entries_;
};

} // namespace brelo
