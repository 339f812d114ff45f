// The one per-pixel program: basic tone (u_kind 100) and the per-pixel layer kinds,
// each on encoded values, then the layer's blend mode and opacity.
uniform sampler2D u_src;
uniform sampler2D u_table;  // curve rows, read texel by texel
uniform highp sampler3D u_lut;
uniform int u_kind;
uniform float u_opacity;
uniform int u_blend;
uniform float u_p[64];
uniform vec3 u_c[12];
uniform int u_flags;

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

vec3 kindColor(vec3 c)
{
    if (u_kind == 100) return basicTone(c);
    return c;
}

void main()
{
    vec3 c = clamp01(toGamma(texture(u_src, v_uv).rgb));
    vec3 o = kindColor(c);
    if (u_blend != 0) o = applyBlend(c, o, u_blend);
    if (u_opacity < 0.999) o = mix(c, o, u_opacity);
    outColor = vec4(toLinear(clamp01(o)), 1.0);
}
