// Tone recovery: lift shadows and pull highlights by the brightness of the
// neighbourhood (u_blur), so dark areas lift as areas and small dark details inside
// bright areas keep their depth.
uniform sampler2D u_src;
uniform sampler2D u_blur;
uniform vec4 u_blurMap; // blur uv = u_blurMap.xy + v_uv * u_blurMap.zw
uniform float u_shadow;    // -1..1
uniform float u_highlight; // 0..1, 1 leaves highlights alone

void main()
{
    vec3 g = toGamma(max(texelHere(u_src).rgb, 0.0));
    float y = luma(g);
    float yb = clamp01(luma(toGamma(max(sampleBicubic(u_blur, u_blurMap.xy + v_uv * u_blurMap.zw).rgb, 0.0))));
    float ny = y;
    if (u_shadow != 0.0) {
        float ws = pow(1.0 - smoothstep2(0.0, 0.7, yb), 1.5);
        float e = u_shadow > 0.0 ? 1.0 / (1.0 + 1.6 * u_shadow) : 1.0 + 1.2 * (-u_shadow);
        ny = mix(ny, pow(max(ny, 0.0), e), ws);
    }
    float k = 1.0 - u_highlight;
    if (k > 0.0) {
        float wh = smoothstep2(0.4, 1.0, yb);
        ny = ny - k * wh * 0.38 * ny * ny;
    }
    vec3 o = y > 0.0001 ? g * (ny / y) : g + (ny - y);
    outColor = vec4(toLinear(max(o, 0.0)), 1.0);
}
