// The full-screen quad shared by every program. v_uv is (0, 0) at the bottom left
// of the target.
in vec2 a_pos;
out vec2 v_uv;

void main()
{
    v_uv = a_pos * 0.5 + 0.5;
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
