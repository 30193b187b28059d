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
  # The libraries bring their include roots; the tests add their own helpers.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # One label each, with no list separators (they would split the property
  # arguments): ctest's -L takes a regular expression, so "-L unit" selects
  # every test and "-L sanitize" the sanitizer ones.
  set(label unit)
  if(T_SANITIZE)
    set(label unit-sanitize)
    add_dependencies(sanitize_tests ${name})
  endif()
  # The GUI test main sets the display and audio drivers for every test.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS ${label}
      ENVIRONMENT QT_QPA_PLATFORM=offscreen
      TIMEOUT 600)
endfunction()
