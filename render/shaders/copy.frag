// Plain copy; drawn into a half-size target it averages 2 × 2 texels.
uniform sampler2D u_src;

void main()
{
    outColor = vec4(texture(u_src, v_uv).rgb, 1.0);
}
