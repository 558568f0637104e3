# vestrel_add_library(<target> [DEPS <targets...>])
# One static library per subsystem folder; every .cpp of the folder belongs to it,
# so adding a source file needs no edit here.
function(vestrel_add_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _sources AND NOT ARG_EXTRA_SOURCES)
    # A subsystem that has no code yet still links.
    set(_empty "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${_empty}" "// no sources yet\n")
    set(_sources "${_empty}")
  endif()
  add_library(${target} STATIC ${_sources} ${ARG_EXTRA_SOURCES})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
  target_compile_options(${target} PRIVATE ${VESTREL_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# vestrel_add_test_suite(<name> DEPS <targets...> [EXTRA_SOURCES <files...>] [OWN_MAIN])
# One GoogleTest executable per test folder; every .cpp of the folder is a test file.
# OWN_MAIN: one of them holds main (to install GoogleTest listeners) in place of
# GoogleTest's.
# VESTREL_TEST_FLAGS (a list) is added to the test files' own flags only, so that a
# build can compile its long assertion lists without optimising them while the code
# under test keeps its flags.
function(vestrel_add_test_suite name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  set(_main GTest::gtest_main)
  if(ARG_OWN_MAIN)
    set(_main)
  endif()
  add_executable(${name} ${_sources} ${ARG_EXTRA_SOURCES})
  target_compile_options(${name} PRIVATE ${VESTREL_WARNINGS} ${VESTREL_TEST_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vestrel_test_support GTest::gmock GTest::gtest ${_main})
  target_compile_definitions(${name} PRIVATE
    VESTREL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VESTREL_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
