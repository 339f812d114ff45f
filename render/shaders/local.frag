// Local contrast against a blur: unsharp mask (mode 0), soften toward the blur
// (mode 1), unsharp mask on luminance only (mode 2). Floored at -0.5, never capped.
uniform sampler2D u_src;
uniform sampler2D u_blur;
uniform vec4 u_blurMap; // blur uv = u_blurMap.xy + v_uv * u_blurMap.zw
uniform float u_amount; // strength in modes 0 and 2, mix fraction in mode 1
uniform int u_mode;

void main()
{
    vec3 c = texelHere(u_src).rgb;
    vec3 b = sampleBicubic(u_blur, u_blurMap.xy + v_uv * u_blurMap.zw).rgb;
    vec3 o;
    if (u_mode == 1) o = mix(c, b, u_amount);
    else if (u_mode == 2) o = c + (lumaLin(c) - lumaLin(b)) * u_amount;
    else o = c + (c - b) * u_amount;
    outColor = vec4(max(o, -0.5), 1.0);
}
