// First pass of every render: read the region, turn the top-first source into the
// bottom-first working target, apply exposure and white balance in linear light.
uniform sampler2D u_src;
uniform vec4 u_rect; // x, y, width, height in texture coordinates, origin top left
uniform float u_exposure; // stops
uniform vec3 u_gains;

void main()
{
    vec2 uv = vec2(u_rect.x + v_uv.x * u_rect.z, u_rect.y + (1.0 - v_uv.y) * u_rect.w);
    // The region is read texel for texel, so the texel under uv needs no filtering.
    vec3 c = texelFetch(u_src, ivec2(uv * vec2(textureSize(u_src, 0))), 0).rgb * exp2(u_exposure) * u_gains;
    outColor = vec4(c, 1.0);
}
