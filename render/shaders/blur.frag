// One direction of a Gaussian. Pairs of taps share one linear fetch placed between
// them by their weights.
uniform sampler2D u_src;
uniform vec2 u_srcSize;
uniform ivec2 u_dir; // one texel along the blur direction
uniform float u_sigma;
uniform float u_radius;

void main()
{
    vec3 sum = texelHere(u_src).rgb;
    float total = 1.0;
    float twoSigma2 = 2.0 * u_sigma * u_sigma;
    for (int i = 1; i <= 64; i += 2) {
        float fi = float(i);
        if (fi > u_radius) break;
        float w1 = exp(-fi * fi / twoSigma2);
        float w2 = exp(-(fi + 1.0) * (fi + 1.0) / twoSigma2);
        float w = w1 + w2;
        float offset = fi + w2 / w;
        vec3 pair = sampleAlong(u_src, u_srcSize, u_dir, offset).rgb + sampleAlong(u_src, u_srcSize, u_dir, -offset).rgb;
        sum += pair * w;
        total += 2.0 * w;
    }
    outColor = vec4(sum / total, 1.0);
}
