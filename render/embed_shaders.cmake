# Writes OUTPUT, a C++ file holding every shader file of SHADER_DIR as a raw string
# literal, looked up by file name through embeddedShaders().
file(GLOB SHADERS ${SHADER_DIR}/*.glsl ${SHADER_DIR}/*.vert ${SHADER_DIR}/*.frag)
list(SORT SHADERS)
set(entries "")
foreach(path IN LISTS SHADERS)
  get_filename_component(name ${path} NAME)
  file(READ ${path} text)
  string(APPEND entries "    {\"${name}\", R\"glsl(${text})glsl\"},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from render/shaders by embed_shaders.cmake; do not edit.
#include \"render/shader_library.h\"

namespace brelo {

std::span<const EmbeddedShader> embeddedShaders()
{
    static const EmbeddedShader shaders[] = {
${entries}    };
    return shaders;
}

} // namespace brelo
")
# Rewrite only on change, so that an unrelated shader edit does not rebuild the world.
configure_file(${OUTPUT}.tmp ${OUTPUT} COPYONLY)
