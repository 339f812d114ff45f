// The one per-pixel program: basic tone (u_kind 100) and the per-pixel layer kinds,
// each on encoded values, then the layer's blend mode and opacity. Built with
// LAYER_KIND and LAYER_BLEND defined, the kind and blend mode are constants and only
// their own code remains.
uniform sampler2D u_src;
uniform sampler2D u_table;  // curve rows, read texel by texel
uniform highp sampler3D u_lut;
uniform int u_kind;
uniform float u_opacity;
uniform int u_blend;
uniform float u_p[64];
uniform vec3 u_c[12];
uniform int u_flags;

#ifndef LAYER_KIND
#define LAYER_KIND u_kind
#define LAYER_BLEND u_blend
#endif

vec3 basicTone(vec3 c)
{
    if (u_p[8] > 0.5) {
        c = vec3(dot(vec3(u_p[9], u_p[10], u_p[11]), c),
                 dot(vec3(u_p[12], u_p[13], u_p[14]), c),
                 dot(vec3(u_p[15], u_p[16], u_p[17]), c));
    }
    if (u_p[7] != 0.0) {
        float l = luma(c);
        float d = u_p[7] * 0.08 * (1.0 - l) * (1.0 - l);
        c += vec3(d * 0.5, -d, d * 0.5);
    }
    float highlights = u_p[1];
    float whites = u_p[2];
    float blacks = u_p[3];
    if (whites != 0.0 || blacks != 0.0 || highlights != 0.0) {
        float l = luma(c);
        float nl = l;
        if (whites != 0.0) nl += whites * 0.35 * l * l * l;
        if (blacks != 0.0) nl += blacks * 0.3 * (1.0 - l) * (1.0 - l) * (1.0 - l);
        if (highlights > 0.0) {
            float bump = smoothstep2(0.35, 0.75, l) * (1.0 - 0.5 * smoothstep2(0.85, 1.0, l));
            nl += highlights * 0.22 * bump;
        }
        c += nl - l;
    }
    if (u_p[0] != 0.0) {
        c = vec3(contrastCurve(c.r, u_p[0]), contrastCurve(c.g, u_p[0]), contrastCurve(c.b, u_p[0]));
    }
    if (u_p[4] < 0.0) c = mix(c, vec3(0.78, 0.80, 0.84), -u_p[4] * 0.5); // haze veil
    c = vibranceFn(c, u_p[5]);
    c = saturateFn(c, u_p[6]);
    return clamp01(c);
}

bool flagged(int bit) { return (u_flags & (1 << bit)) != 0; }
vec3 slots3(int i) { return vec3(u_p[i], u_p[i + 1], u_p[i + 2]); }

// A table row read at x in 0..1, interpolated between two exactly fetched texels.
float tableAt(int row, float x)
{
    float f = clamp01(x) * 1023.0;
    float i = floor(f);
    if (i >= 1023.0) return texelFetch(u_table, ivec2(1023, row), 0).r;
    float a = texelFetch(u_table, ivec2(int(i), row), 0).r;
    float b = texelFetch(u_table, ivec2(int(i) + 1, row), 0).r;
    return a + (b - a) * (f - i);
}

// Lightness toward white (L > 0) or black (L < 0).
vec3 lightnessRule(vec3 c, float l)
{
    if (l > 0.0) return c + (1.0 - c) * l;
    if (l < 0.0) return c * (1.0 + l);
    return c;
}

vec3 curves(vec3 c)
{
    if (flagged(0)) c = vec3(tableAt(0, c.r), tableAt(0, c.g), tableAt(0, c.b));
    if (flagged(1)) c.r = tableAt(1, c.r);
    if (flagged(2)) c.g = tableAt(2, c.g);
    if (flagged(3)) c.b = tableAt(3, c.b);
    return c;
}

float levelsChannel(float v, int o)
{
    float inBlack = u_p[o] / 255.0;
    float inWhite = max(u_p[o + 1] / 255.0, inBlack + 0.004);
    float x = pow(clamp01((v - inBlack) / (inWhite - inBlack)), 1.0 / max(u_p[o + 2], 0.01));
    return u_p[o + 3] / 255.0 + x * (u_p[o + 4] - u_p[o + 3]) / 255.0;
}

// Each colour channel first, then the master: the reverse of the curves order.
vec3 levels(vec3 c)
{
    if (flagged(1)) c.r = levelsChannel(c.r, 5);
    if (flagged(2)) c.g = levelsChannel(c.g, 10);
    if (flagged(3)) c.b = levelsChannel(c.b, 15);
    if (flagged(0)) c = vec3(levelsChannel(c.r, 0), levelsChannel(c.g, 0), levelsChannel(c.b, 0));
    return c;
}

vec3 brightnessContrast(vec3 c)
{
    if (u_p[0] != 0.0) c = pow(clamp01(c), vec3(exp2(-u_p[0] / 150.0 * 0.9)));
    float a = u_p[1] / 100.0;
    if (a != 0.0) c = vec3(contrastCurve(c.r, a), contrastCurve(c.g, a), contrastCurve(c.b, a));
    return c;
}

vec3 exposure(vec3 c)
{
    vec3 lin = max(toLinear(c) * exp2(u_p[0]) + u_p[1], 0.0);
    return clamp01(toGamma(pow(lin, vec3(1.0 / max(u_p[2], 0.01)))));
}

vec3 vibrance(vec3 c)
{
    return clamp01(saturateFn(vibranceFn(c, u_p[0] / 100.0), u_p[1] / 100.0));
}

vec3 hueSaturation(vec3 c)
{
    float lightness = u_p[2] / 100.0;
    // Colorize takes the Rec. 601 luma as the HSL lightness.
    if (u_p[3] > 0.5) return lightnessRule(hslToRgb(vec3(u_p[4], u_p[5] / 100.0, luma(c))), lightness);
    if (u_p[0] != 0.0) {
        vec3 h = rgbToHsl(c);
        c = hslToRgb(vec3(h.x + u_p[0], h.yz));
    }
    if (u_p[1] != 0.0) {
        float s = u_p[1] / 100.0;
        float l = luma(c);
        c = l + (c - l) * (s > 0.0 ? 1.0 + 1.4 * s : 1.0 + s);
    }
    return lightnessRule(clamp01(c), lightness);
}

const float HSL_CENTERS[8] = float[8](0.0, 30.0, 60.0, 120.0, 180.0, 240.0, 280.0, 320.0);

// Each band fades out linearly toward its neighbours' centres, so the two bands
// around any hue share it with weights summing to 1.
vec3 hsl(vec3 c)
{
    vec3 h = rgbToHsl(c);
    if (h.y < 0.0001) return c;
    vec3 shift = vec3(0.0); // hue degrees, saturation and lightness factors
    for (int i = 0; i < 8; i++) {
        float centre = HSL_CENTERS[i];
        float d = angleDiff(h.x, centre);
        float span = d >= 0.0 ? abs(angleDiff(HSL_CENTERS[(i + 1) % 8], centre))
                              : abs(angleDiff(centre, HSL_CENTERS[(i + 7) % 8]));
        float w = 1.0 - abs(d) / span;
        if (w <= 0.0) continue;
        shift += w * vec3(u_p[i] / 100.0 * 30.0, u_p[8 + i] / 100.0, u_p[16 + i] / 100.0);
    }
    return hslToRgb(vec3(h.x + shift.x, clamp01(h.y * (1.0 + shift.y)), clamp01(h.z + shift.z * 0.35 * h.y)));
}

vec3 colorBalance(vec3 c)
{
    float l = rgbToHsl(c).z;
    const float a = 0.25;
    const float b = 0.333;
    float sw = clamp01((l - b) / -a + 0.5) * 0.7;
    float mw = clamp01((l - b) / a + 0.5) * clamp01((l + b - 1.0) / -a + 0.5) * 0.7;
    float hw = clamp01((l + b - 1.0) / a + 0.5) * 0.7;
    vec3 o = clamp01(c + (slots3(0) * sw + slots3(3) * mw + slots3(6) * hw) / 100.0);
    if (u_p[9] > 0.5) return hslToRgb(vec3(rgbToHsl(o).xy, l));
    return o;
}

// Weights and the relative-mode room (1 − channel) come from the input colour.
vec3 selectiveColor(vec3 c)
{
    float maxV = max(c.r, max(c.g, c.b));
    float minV = min(c.r, min(c.g, c.b));
    float midV = c.r + c.g + c.b - maxV - minV;
    float w[9];
    w[0] = maxV == c.r ? maxV - midV : 0.0; // reds
    w[1] = minV == c.b ? midV - minV : 0.0; // yellows
    w[2] = maxV == c.g ? maxV - midV : 0.0; // greens
    w[3] = minV == c.r ? midV - minV : 0.0; // cyans
    w[4] = maxV == c.b ? maxV - midV : 0.0; // blues
    w[5] = minV == c.g ? midV - minV : 0.0; // magentas
    w[6] = max(0.0, (minV - 0.5) * 2.0);    // whites
    w[7] = max(0.0, 1.0 - (abs(maxV - 0.5) + abs(minV - 0.5))); // neutrals
    w[8] = max(0.0, (0.5 - maxV) * 2.0);    // blacks
    vec3 room = u_p[36] > 0.5 ? 1.0 - c : vec3(1.0);
    vec3 o = c;
    for (int g = 0; g < 9; g++) {
        vec4 inks = vec4(u_p[4 * g], u_p[4 * g + 1], u_p[4 * g + 2], u_p[4 * g + 3]) / 100.0;
        if (w[g] <= 0.0 || inks == vec4(0.0)) continue;
        o -= (inks.xyz + inks.w) * room * w[g];
    }
    return clamp01(o);
}

float mixerRow(vec3 c, int o) { return dot(vec3(u_p[o], u_p[o + 1], u_p[o + 2]), c) / 100.0 + u_p[o + 3] / 100.0; }

vec3 channelMixer(vec3 c)
{
    if (u_p[16] > 0.5) return vec3(clamp01(mixerRow(c, 12)));
    return clamp01(vec3(mixerRow(c, 0), mixerRow(c, 4), mixerRow(c, 8)));
}

// The grey mixes the two hue families the colour lies between: its strongest
// channel's family and the neighbour on the side of its middle channel.
vec3 blackWhite(vec3 c)
{
    float maxV = max(c.r, max(c.g, c.b));
    float minV = min(c.r, min(c.g, c.b));
    float midV = c.r + c.g + c.b - maxV - minV;
    float primary;
    float secondary;
    if (maxV == c.r) {
        primary = u_p[0];
        secondary = minV == c.b ? u_p[1] : u_p[5];
    } else if (maxV == c.g) {
        primary = u_p[2];
        secondary = minV == c.b ? u_p[1] : u_p[3];
    } else {
        primary = u_p[4];
        secondary = minV == c.r ? u_p[3] : u_p[5];
    }
    float grey = clamp01(minV + (midV - minV) * secondary / 100.0 + (maxV - midV) * primary / 100.0);
    if (u_p[6] > 0.5) return hslToRgb(vec3(u_p[7], u_p[8] / 100.0, grey));
    return vec3(grey);
}

vec3 photoFilter(vec3 c)
{
    vec3 o = c * mix(vec3(1.0), u_c[0], u_p[0] / 100.0);
    if (u_p[1] > 0.5 && luma(o) > 0.00001) o *= luma(c) / luma(o);
    return clamp01(o);
}

// Stops arrive sorted by position: u_p[2 + i] and u_c[i].
vec3 gradientMap(vec3 c)
{
    int n = int(u_p[0] + 0.5);
    if (n < 1) return c;
    float t = u_p[1] > 0.5 ? 1.0 - luma(c) : luma(c);
    if (t <= u_p[2]) return u_c[0];
    if (t >= u_p[n + 1]) return u_c[n - 1];
    for (int i = 0; i < 11; i++) {
        if (i >= n - 1) break;
        float a = u_p[2 + i];
        float b = u_p[3 + i];
        if (t >= a && t <= b) return mix(u_c[i], u_c[i + 1], (t - a) / max(b - a, 0.000001));
    }
    return u_c[n - 1];
}

// One wheel (hue, saturation, luminance at slots o..o+2) at weight w.
vec3 gradeWheel(vec3 c, int o, float w)
{
    if (w <= 0.0) return c;
    if (u_p[o + 1] > 0.0) {
        vec3 hue = hslToRgb(vec3(u_p[o], 1.0, 0.5));
        c += (hue - luma(hue)) * u_p[o + 1] / 100.0 * 0.35 * w;
    }
    if (u_p[o + 2] != 0.0) c += u_p[o + 2] / 100.0 * 0.25 * w;
    return c;
}

vec3 colorGrading(vec3 c)
{
    float l = luma(c);
    float blending = u_p[12] / 100.0;
    float pivot = 0.5 - u_p[13] / 100.0 * 0.25;
    float width = 0.12 + blending * 0.4;
    float hw = smoothstep2(pivot - width, pivot + width, l);
    float sw = 1.0 - hw;
    float r = (l - pivot) / (0.16 + blending * 0.22);
    float mw = exp(-r * r);
    float side = 1.0 - 0.6 * mw;
    c = gradeWheel(c, 0, sw * side);
    c = gradeWheel(c, 3, mw);
    c = gradeWheel(c, 6, hw * side);
    c = gradeWheel(c, 9, 0.6);
    return clamp01(c);
}

vec3 posterize(vec3 c)
{
    float steps = max(2.0, floor(u_p[0] + 0.5)) - 1.0;
    return floor(c * steps + 0.5) / steps;
}

vec3 threshold(vec3 c) { return vec3(luma(c) * 255.0 >= u_p[0] ? 1.0 : 0.0); }

vec3 lut(vec3 c)
{
    if (u_p[8] < 0.5) return c;
    float n = u_p[1];
    vec3 f = clamp01((c - slots3(2)) / max(slots3(5) - slots3(2), 0.000001));
    vec3 o = texture(u_lut, (f * (n - 1.0) + 0.5) / n).rgb;
    return mix(c, o, u_p[0] / 100.0);
}

vec3 desaturate(vec3 c) { return vec3((max(c.r, max(c.g, c.b)) + min(c.r, min(c.g, c.b))) * 0.5); }

vec3 fromYCbCr(vec3 ycc)
{
    float r = ycc.x + ycc.z / 0.713;
    float b = ycc.x + ycc.y / 0.564;
    return vec3(r, (ycc.x - 0.299 * r - 0.114 * b) / 0.587, b);
}

// Moves the photo's Y, Cb, Cr statistics onto the reference's.
vec3 matchColor(vec3 c)
{
    if (u_p[16] < 0.5) return c;
    float y = luma(c);
    vec3 ycc = vec3(y, (c.b - y) * 0.564, (c.r - y) * 0.713);
    ycc = (ycc - slots3(6)) / max(slots3(9), 0.0001) * slots3(3) + slots3(0);
    ycc.x *= u_p[12] / 100.0;
    if (u_p[15] > 0.5) ycc.yz -= vec2(u_p[1], u_p[2]);
    ycc.yz *= u_p[13] / 100.0;
    ycc.x = clamp01(ycc.x);
    return clamp01(mix(fromYCbCr(ycc), c, u_p[14] / 100.0));
}

vec3 replaceColor(vec3 c)
{
    vec3 d = c - u_c[0];
    float distance = sqrt(dot(vec3(0.9, 1.2, 0.9), d * d));
    float w = clamp01(1.0 - distance / max(0.01, u_p[0] / 200.0 * 0.85));
    w = w * w * (3.0 - 2.0 * w);
    if (w <= 0.0) return c;
    vec3 h = rgbToHsl(c);
    vec3 o = hslToRgb(vec3(h.x + u_p[1] * w, clamp01(h.y * (1.0 + u_p[2] / 100.0 * w)), h.z));
    return clamp01(lightnessRule(o, u_p[3] / 100.0 * w));
}

// The luma moves to its equalised value; the chroma stays.
vec3 equalize(vec3 c)
{
    if (u_p[0] < 0.5) return c;
    float l = clamp01(luma(c));
    float f = l * 255.0;
    float i = min(254.0, floor(f));
    float a = texelFetch(u_table, ivec2(int(i), 4), 0).r;
    float b = texelFetch(u_table, ivec2(int(i) + 1, 4), 0).r;
    return clamp01(c + (a + (b - a) * (f - i) - l));
}

vec3 kindColor(vec3 c)
{
    switch (LAYER_KIND) {
    case 100: return basicTone(c);
    case 1: return curves(c);
    case 2: return levels(c);
    case 3: return brightnessContrast(c);
    case 4: return exposure(c);
    case 5: return vibrance(c);
    case 6: return hueSaturation(c);
    case 7: return hsl(c);
    case 8: return colorBalance(c);
    case 9: return selectiveColor(c);
    case 10: return channelMixer(c);
    case 11: return blackWhite(c);
    case 12: return photoFilter(c);
    case 13: return gradientMap(c);
    case 14: return colorGrading(c);
    case 15: return posterize(c);
    case 16: return threshold(c);
    case 17: return 1.0 - c;
    case 18: return lut(c);
    case 19: return desaturate(c);
    case 20: return matchColor(c);
    case 21: return replaceColor(c);
    case 22: return equalize(c);
    default: return c;
    }
}

void main()
{
    vec3 c = clamp01(toGamma(texelHere(u_src).rgb));
    vec3 o = kindColor(c);
    if (LAYER_BLEND != 0) o = applyBlend(c, o, LAYER_BLEND);
    if (u_opacity < 0.999) o = mix(c, o, u_opacity);
    outColor = vec4(toLinear(clamp01(o)), 1.0);
}
