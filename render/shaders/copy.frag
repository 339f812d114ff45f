// Plain copy, or (u_halve 1) the 2 × 2 block average into a half-size target; the
// blocks start u_parity texels before the source's first texel (0 or 1 per axis),
// which clamp-to-edge fills.
uniform sampler2D u_src;
uniform vec2 u_srcSize;
uniform int u_halve;
uniform ivec2 u_parity;

void main()
{
    if (u_halve == 0) {
        outColor = vec4(texelHere(u_src).rgb, 1.0);
        return;
    }
    ivec2 a = 2 * ivec2(gl_FragCoord.xy) - u_parity;
    vec3 sum = texelClamped(u_src, u_srcSize, a).rgb + texelClamped(u_src, u_srcSize, a + ivec2(1, 0)).rgb
             + texelClamped(u_src, u_srcSize, a + ivec2(0, 1)).rgb + texelClamped(u_src, u_srcSize, a + ivec2(1, 1)).rgb;
    outColor = vec4(sum * 0.25, 1.0);
}
