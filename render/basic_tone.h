#pragma once

#include "model/basic_settings.h"
#include "render/layer_uniforms.h"

namespace brelo {

// True when none of the settings that the basic tone pass computes is away from
// neutral (exposure, white balance, tone recovery and the detail and effect
// settings live in other passes).
bool basicToneIsIdle(const BasicSettings& basic);

// The `layer` program inputs of the basic tone pass (u_kind 100), including the
// calibration matrix, built once per render on the CPU.
LayerUniforms basicToneUniforms(const BasicSettings& basic);

} // namespace brelo
