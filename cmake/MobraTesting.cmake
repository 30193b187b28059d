# mobra_add_test(NAME SOURCES ... LIBS ... [GUI] [SANITIZE])
#   GUI: the test main creates a QApplication (offscreen platform).
#   SANITIZE: the test is also built and run in the sanitizer build
#   (scripts/test builds the target `sanitize_tests` there).
if(NOT TARGET sanitize_tests)
  add_custom_target(sanitize_tests)
endif()

function(mobra_add_test name)
  cmake_parse_arguments(T "GUI;SANITIZE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE mobra_gui_test_main GTest::gtest GTest::gmock ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  set(labels unit)
  if(T_SANITIZE)
    list(APPEND labels sanitize)
    add_dependencies(sanitize_tests ${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS "${labels}"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;MOBRA_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp"
      TIMEOUT 600)
endfunction()
