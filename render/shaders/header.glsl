// Put in front of every fragment program: the pass interface and the colour helpers.
// The helpers are float twins of the model's colour maths: same constants, same
// branches, so that what the interface computes agrees with what the GPU draws.
in vec2 v_uv;
out vec4 outColor;

float clamp01(float v) { return clamp(v, 0.0, 1.0); }
vec3 clamp01(vec3 v) { return clamp(v, 0.0, 1.0); }

// Rec. 601 on encoded values; Rec. 709 on linear light.
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float lumaLin(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }

float toLinear1(float v) { return v <= 0.04045 ? v / 12.92 : pow((v + 0.055) / 1.055, 2.4); }
float toGamma1(float v)
{
    float x = max(0.0, v);
    return x <= 0.0031308 ? 12.92 * x : 1.055 * pow(x, 1.0 / 2.4) - 0.055;
}
vec3 toLinear(vec3 c) { return vec3(toLinear1(c.r), toLinear1(c.g), toLinear1(c.b)); }
vec3 toGamma(vec3 c) { return vec3(toGamma1(c.r), toGamma1(c.g), toGamma1(c.b)); }

float smoothstep2(float e0, float e1, float x)
{
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

// (hue in degrees, saturation, lightness)
vec3 rgbToHsl(vec3 c)
{
    float maxV = max(c.r, max(c.g, c.b));
    float minV = min(c.r, min(c.g, c.b));
    float l = (maxV + minV) * 0.5;
    float d = maxV - minV;
    if (d < 1e-9) return vec3(0.0, 0.0, l);
    float s = l > 0.5 ? d / (2.0 - maxV - minV) : d / (maxV + minV);
    float h;
    if (maxV == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0 : 0.0);
    else if (maxV == c.g) h = (c.b - c.r) / d + 2.0;
    else h = (c.r - c.g) / d + 4.0;
    return vec3(h * 60.0, s, l);
}

float hue2rgb(float p, float q, float t)
{
    if (t < 0.0) t += 1.0;
    if (t > 1.0) t -= 1.0;
    if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

vec3 hslToRgb(vec3 hsl)
{
    float s = hsl.y;
    float l = hsl.z;
    if (s <= 1e-9) return vec3(l);
    float h = mod(hsl.x, 360.0);
    if (h < 0.0) h += 360.0;
    float hn = h / 360.0;
    float q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    float p = 2.0 * l - q;
    return vec3(hue2rgb(p, q, hn + 1.0 / 3.0), hue2rgb(p, q, hn), hue2rgb(p, q, hn - 1.0 / 3.0));
}

// a − b in degrees, in (−180, 180].
float angleDiff(float a, float b)
{
    float d = mod(a - b, 360.0);
    if (d < 0.0) d += 360.0;
    if (d > 180.0) d -= 360.0;
    return d;
}

// One channel of the blend modes 1–9; base b, top t.
float blendCh(float b, float t, int mode)
{
    b = clamp01(b);
    t = clamp01(t);
    if (mode == 1) return b * t;
    if (mode == 2) return 1.0 - (1.0 - b) * (1.0 - t);
    if (mode == 3) return b < 0.5 ? 2.0 * b * t : 1.0 - 2.0 * (1.0 - b) * (1.0 - t);
    if (mode == 4) return t <= 0.5 ? b - (1.0 - 2.0 * t) * b * (1.0 - b) : b + (2.0 * t - 1.0) * (sqrt(b) - b);
    if (mode == 5) return t < 0.5 ? 2.0 * b * t : 1.0 - 2.0 * (1.0 - b) * (1.0 - t);
    if (mode == 6) return t >= 0.9999 ? 1.0 : min(1.0, b / max(0.00001, 1.0 - t));
    if (mode == 7) return t <= 0.0001 ? 0.0 : max(0.0, 1.0 - (1.0 - b) / max(0.00001, t));
    if (mode == 8) return min(b, t);
    if (mode == 9) return max(b, t);
    return t;
}

// Blend a layer's result (top) over its input (base), in encoded values.
vec3 applyBlend(vec3 base, vec3 top, int mode)
{
    if (mode == 0) return top;
    if (mode == 10) {
        vec3 t = rgbToHsl(clamp01(top));
        return hslToRgb(vec3(t.x, t.y, rgbToHsl(clamp01(base)).z));
    }
    if (mode == 11) {
        vec3 b = rgbToHsl(clamp01(base));
        return hslToRgb(vec3(b.x, b.y, rgbToHsl(clamp01(top)).z));
    }
    return vec3(blendCh(base.r, top.r, mode), blendCh(base.g, top.g, mode), blendCh(base.b, top.b, mode));
}

// Pivots at 0.5: a > 0 is an S-curve, a < 0 flattens toward 0.5.
float contrastCurve(float v, float a)
{
    float x = clamp01(v);
    float e = a > 0.0 ? 1.0 + 1.2 * a : 1.0 / (1.0 + 0.9 * (-a));
    return x < 0.5 ? 0.5 * pow(2.0 * x, e) : 1.0 - 0.5 * pow(2.0 * (1.0 - x), e);
}

// Boosts dull colours more than saturated ones; skin tones (hue 10–55) half as much.
vec3 vibranceFn(vec3 c, float amount)
{
    if (amount == 0.0) return c;
    float s = max(c.r, max(c.g, c.b)) - min(c.r, min(c.g, c.b));
    float l = luma(c);
    float k = amount * (1.0 - s) * (1.0 - s) * 1.4;
    if (amount > 0.0) {
        float hue = rgbToHsl(c).x;
        if (hue > 10.0 && hue < 55.0) k *= 0.5;
    }
    return l + (c - l) * (1.0 + k);
}

vec3 saturateFn(vec3 c, float amount)
{
    if (amount == 0.0) return c;
    float l = luma(c);
    return l + (c - l) * max(0.0, 1.0 + amount);
}

// Working targets come from a pool and may be larger than the part in use (`size`
// texels from the bottom left, the sampler's `<name>Size` uniform). Reads fetch
// texels inside that part, at positions exact in every region: the texel under
// this fragment, from an input of the fragment's own size;
vec4 texelHere(sampler2D tex) { return texelFetch(tex, ivec2(gl_FragCoord.xy), 0); }

// texel i, clamped to the part in use as clamp-to-edge clamps at a texture's border;
vec4 texelClamped(sampler2D tex, vec2 size, ivec2 i)
{
    return texelFetch(tex, clamp(i, ivec2(0), ivec2(size) - 1), 0);
}

// linear filtering `offset` texels from this fragment's texel along `dir`;
vec4 sampleAlong(sampler2D tex, vec2 size, ivec2 dir, float offset)
{
    float i = floor(offset);
    ivec2 a = ivec2(gl_FragCoord.xy) + dir * int(i);
    return mix(texelClamped(tex, size, a), texelClamped(tex, size, a + dir), offset - i);
}

// linear filtering at uv (0..1 across the part in use).
vec4 sampleLinear(sampler2D tex, vec2 size, vec2 uv)
{
    vec2 s = uv * size - 0.5;
    vec2 i = floor(s);
    vec2 f = s - i;
    ivec2 a = ivec2(i);
    vec4 bottom = mix(texelClamped(tex, size, a), texelClamped(tex, size, a + ivec2(1, 0)), f.x);
    vec4 top = mix(texelClamped(tex, size, a + ivec2(0, 1)), texelClamped(tex, size, a + ivec2(1, 1)), f.x);
    return mix(bottom, top, f.y);
}

// Cubic B-spline filtering of a (usually smaller) blurred level with four linear
// fetches of the texture's own filtering, so that enlarged blurs show no grid. The
// level fills its texture exactly.
vec4 sampleBicubic(sampler2D tex, vec2 uv)
{
    vec2 n = vec2(textureSize(tex, 0));
    vec2 st = uv * n - 0.5;
    vec2 i = floor(st);
    vec2 f = st - i;
    vec2 f2 = f * f;
    vec2 f3 = f2 * f;
    vec2 w0 = (-f3 + 3.0 * f2 - 3.0 * f + 1.0) / 6.0;
    vec2 w1 = (3.0 * f3 - 6.0 * f2 + 4.0) / 6.0;
    vec2 w2 = (-3.0 * f3 + 3.0 * f2 + 3.0 * f + 1.0) / 6.0;
    vec2 w3 = f3 / 6.0;
    vec2 g0 = w0 + w1;
    vec2 g1 = w2 + w3;
    vec2 h0 = (w1 / g0 - 1.0 + i + 0.5) / n;
    vec2 h1 = (w3 / g1 + 1.0 + i + 0.5) / n;
    return g0.y * (g0.x * texture(tex, vec2(h0.x, h0.y)) + g1.x * texture(tex, vec2(h1.x, h0.y)))
         + g1.y * (g0.x * texture(tex, vec2(h0.x, h1.y)) + g1.x * texture(tex, vec2(h1.x, h1.y)));
}
