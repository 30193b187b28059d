# mobra_layer(TARGET DIRS ... ALLOWED ...)
#   The library TARGET is built from the folders DIRS (src/DIR), listed from
#   the bottom up; ALLOWED are the folders it may use: its own and those of the
#   layers below it. Its include root (build/layers/TARGET) holds a link to
#   each allowed folder and to resources/, and nothing else, so that a header
#   of any other folder is not found, however it is spelled. Whoever links
#   TARGET (a higher layer, a test, a tool) gets the root too.
#   What a root cannot stop is checked before the library is compiled, so it
#   fails the build as well (cmake/CheckLayerIncludes.cmake).
function(mobra_layer target)
  cmake_parse_arguments(L "" "" "DIRS;ALLOWED" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(dir ${L_ALLOWED})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/resources ${root}/resources SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})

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
