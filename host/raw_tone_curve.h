#pragma once

namespace brelo::host {

// The tone curve every developed raw sample passes through, in single precision: a
// highlight shoulder (1 stays 1, large values approach 1.9 / 0.9) followed, below 1,
// by a contrast S-curve applied to the sRGB-encoded value and decoded back to linear.

// T evaluated directly; negative x counts as 0.
float toneCurve(float x);

// One developed sample: negatives become 0, values below 1 interpolate a 4097-entry
// table of T (one look-up, no powers), values from 1 up evaluate T.
float applyToneCurve(float v);

} // namespace brelo::host
