// Colour controls of the spatial layers, in linear light. Neutral values: exposure 0,
// power 1, vibrance 0, saturation 1, contrast 1.
uniform sampler2D u_src;
uniform float u_exposure;
uniform float u_power;
uniform float u_vibrance;
uniform float u_saturation;
uniform float u_contrast;

void main()
{
    vec3 c = texelHere(u_src).rgb * exp2(u_exposure);
    if (u_power != 1.0) c = pow(max(c, 0.0), vec3(u_power));
    if (u_vibrance != 0.0) c = toLinear(max(vibranceFn(clamp01(toGamma(max(c, 0.0))), u_vibrance), 0.0));
    c = mix(vec3(lumaLin(c)), c, u_saturation);
    c = (c - 0.5) * u_contrast + 0.5;
    outColor = vec4(c, 1.0);
}
