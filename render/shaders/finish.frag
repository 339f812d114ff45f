// Vignette and film grain, placed in reference-image pixels so that tiles and zoomed
// details line up with the whole picture.
uniform sampler2D u_src;
uniform vec2 u_texSize;
uniform vec2 u_origin;
uniform vec2 u_refSize;
uniform float u_vignette; // -1..1
uniform float u_grain;    // 0..1
uniform float u_grainScale;
uniform float u_seed;

float hash(vec2 p)
{
    vec3 v = fract(vec3(p.x, p.y, p.x) * 0.1031);
    v += dot(v, v.yzx + 33.33);
    return fract((v.x + v.y) * v.z);
}

float valueNoise(vec2 q)
{
    vec2 i = floor(q);
    vec2 f = fract(q);
    f = f * f * (3.0 - 2.0 * f);
    vec2 s = vec2(u_seed);
    float a = hash(i + s);
    float b = hash(i + vec2(1.0, 0.0) + s);
    float c = hash(i + vec2(0.0, 1.0) + s);
    float d = hash(i + vec2(1.0, 1.0) + s);
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

// The grain's own soft light; a noise value of 0.5 leaves the colour unchanged.
float grainSoftLight(float b, float s)
{
    if (s <= 0.5) return b - (1.0 - 2.0 * s) * b * (1.0 - b);
    float d = b <= 0.25 ? ((16.0 * b - 12.0) * b + 4.0) * b : sqrt(max(b, 0.0));
    return b + (2.0 * s - 1.0) * (d - b);
}

void main()
{
    vec3 c = texelHere(u_src).rgb;
    // The fragment's own centre, exact in every region, so tiles agree bit for bit.
    vec2 p = u_origin + vec2(gl_FragCoord.x, u_texSize.y - gl_FragCoord.y);
    if (u_vignette != 0.0) {
        float h = length(u_refSize) * 0.5;
        float r0 = 0.42 * h;
        float r1 = 1.05 * h;
        float t = clamp01((length(p - u_refSize * 0.5) - r0) / (r1 - r0));
        float a = abs(u_vignette);
        if (u_vignette > 0.0) {
            c *= mix(1.0, toLinear1(1.0 - 0.85 * a), t);
        } else {
            float g = toLinear1(0.6 * a) * t;
            c = 1.0 - (1.0 - c) * (1.0 - g);
        }
    }
    if (u_grain > 0.0) {
        float n = 0.5 + (valueNoise(p / u_grainScale) - 0.5) * 1.6;
        float k = u_grain * 0.45;
        float s = clamp01(n * k + 0.5 - 0.5 * k);
        c = vec3(grainSoftLight(c.r, s), grainSoftLight(c.g, s), grainSoftLight(c.b, s));
    }
    outColor = vec4(c, 1.0);
}
