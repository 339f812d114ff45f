# Turns text files into string constants of one generated C++ source, so the program
# carries its catalogue without reading files at run time. Each file's final line feed
# is dropped: editors add one, the texts have none.
function(embed_texts output namespace)
  set(cpp "// Generated from the files of mcp/catalogue; edit those instead.\n#include <string_view>\n\nnamespace ${namespace} {\n")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name file)
    file(READ "${file}" text)
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(APPEND cpp "extern const std::string_view ${name};\nconst std::string_view ${name} = R\"text(${text})text\";\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  endwhile()
  string(APPEND cpp "}\n")
  file(WRITE "${output}.new" "${cpp}")
  file(COPY_FILE "${output}.new" "${output}" ONLY_IF_DIFFERENT)
  file(REMOVE "${output}.new")
endfunction()
