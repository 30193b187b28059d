# mobra_layer(TARGET DIRS ... ALLOWED ...)
#   The library TARGET is built from the sources of DIRS; its files may only
#   include project headers of the ALLOWED folders. The check runs before the
#   library is compiled, so a wrong include fails the build.
function(mobra_layer target)
  cmake_parse_arguments(L "" "" "DIRS;ALLOWED" ${ARGN})
  set(files)
  foreach(dir ${L_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.h
         ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_layers.stamp)
  # Commas: a list's semicolons would end the shell command.
  string(REPLACE ";" "," dirs "${L_DIRS}")
  string(REPLACE ";" "," allowed "${L_ALLOWED}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DDIRS=${dirs} -DALLOWED=${allowed}
            -DSRC=${PROJECT_SOURCE_DIR}/src -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layers)
endfunction()
