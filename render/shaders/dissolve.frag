// A spatial layer's blend mode (in encoded values) and opacity (in linear light).
uniform sampler2D u_a; // the layer's input
uniform sampler2D u_b; // the layer's result
uniform float u_t;
uniform int u_blend;

void main()
{
    vec3 a = texelHere(u_a).rgb;
    vec3 b = texelHere(u_b).rgb;
    if (u_blend != 0) b = toLinear(clamp01(applyBlend(clamp01(toGamma(a)), clamp01(toGamma(b)), u_blend)));
    outColor = vec4(mix(a, b, u_t), 1.0);
}
