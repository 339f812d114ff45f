// The crop window resampled to the output size, sRGB-encoded and clamped. Built in
// three forms, so that each pass runs only its own: OUTPUT_COPY for a window of the
// output's own size (texel for texel), OUTPUT_SS for shrinking by more than 1.4 (four
// taps per output pixel), else one tap. Drawn top row first for the readbacks that
// leave the renderer, which then need no row flip.
uniform sampler2D u_src;
uniform vec2 u_srcSize;
uniform vec4 u_crop; // x, y, width, height in texture coordinates, origin bottom left
uniform vec2 u_step; // one output pixel in texture coordinates
uniform int u_topFirst;

void main()
{
    vec2 at = u_topFirst == 1 ? vec2(v_uv.x, 1.0 - v_uv.y) : v_uv;
    vec2 uv = u_crop.xy + at * u_crop.zw;
#if defined(OUTPUT_COPY)
    ivec2 p = ivec2(gl_FragCoord.xy);
    if (u_topFirst == 1) p.y = int(u_crop.w * u_srcSize.y + 0.5) - 1 - p.y;
    vec3 c = texelFetch(u_src, ivec2(u_crop.xy * u_srcSize + 0.5) + p, 0).rgb;
#elif defined(OUTPUT_SS)
    vec2 d = u_step * 0.25;
    vec3 c = (sampleLinear(u_src, u_srcSize, uv + vec2(-d.x, -d.y)).rgb
            + sampleLinear(u_src, u_srcSize, uv + vec2(d.x, -d.y)).rgb
            + sampleLinear(u_src, u_srcSize, uv + vec2(-d.x, d.y)).rgb
            + sampleLinear(u_src, u_srcSize, uv + vec2(d.x, d.y)).rgb) * 0.25;
#else
    vec3 c = sampleLinear(u_src, u_srcSize, uv).rgb;
#endif
    outColor = vec4(clamp01(toGamma(c)), 1.0);
}
