// 5 × 5 edge-preserving smoothing: spatial weights fixed in pixels, range weights on
// encoded luma, averaging linear colours.
uniform sampler2D u_src;
uniform vec2 u_srcSize;
uniform float u_level; // edge threshold

void main()
{
    ivec2 here = ivec2(gl_FragCoord.xy);
    vec3 c0 = texelHere(u_src).rgb;
    float y0 = luma(toGamma(max(c0, 0.0)));
    float t = u_level * 1.6 + 0.002;
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int j = -2; j <= 2; j++) {
        for (int i = -2; i <= 2; i++) {
            vec3 c = texelClamped(u_src, u_srcSize, here + ivec2(i, j)).rgb;
            float dy = luma(toGamma(max(c, 0.0))) - y0;
            float w = exp(-float(i * i + j * j) / 4.5) * exp(-dy * dy / (2.0 * t * t));
            sum += w * c;
            total += w;
        }
    }
    outColor = vec4(sum / total, 1.0);
}
