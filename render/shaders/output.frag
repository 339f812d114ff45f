// The crop window resampled to the output size, sRGB-encoded and clamped. Shrinking
// by more than 1.4 averages four taps per output pixel.
uniform sampler2D u_src;
uniform vec4 u_crop; // x, y, width, height in texture coordinates, origin bottom left
uniform vec2 u_step; // one output pixel in texture coordinates
uniform int u_ss;

void main()
{
    vec2 uv = u_crop.xy + v_uv * u_crop.zw;
    vec3 c;
    if (u_ss == 1) {
        vec2 d = u_step * 0.25;
        c = (texture(u_src, uv + vec2(-d.x, -d.y)).rgb + texture(u_src, uv + vec2(d.x, -d.y)).rgb
           + texture(u_src, uv + vec2(-d.x, d.y)).rgb + texture(u_src, uv + vec2(d.x, d.y)).rgb) * 0.25;
    } else {
        c = texture(u_src, uv).rgb;
    }
    outColor = vec4(clamp01(toGamma(c)), 1.0);
}
