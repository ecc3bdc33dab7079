# orvo_add_library(<target> [DEPS <targets...>] [TEST_DEPS <targets...>] [NO_UNITY])
# Sources: every .cpp/.h/.qrc below the folder, role subfolders included, except
# tests/ and subfolders that are targets of their own (they have a CMakeLists.txt).
# Tests: tests/*.cpp become one executable <target>_tests registered with CTest.
# Only the repository root is on the include path: includes outside a file's own
# folder are written from the root ("core/lists/un_OrvoLists.h").
function(orvo_add_library target)
  cmake_parse_arguments(ARG "NO_UNITY" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  file(GLOB_RECURSE _subtargets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(sub IN LISTS _subtargets)
    get_filename_component(_subdir ${sub} DIRECTORY)
    list(FILTER _src EXCLUDE REGEX "^${_subdir}/")
  endforeach()
  list(FILTER _src EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/tests/")
  set(_has_cpp FALSE)
  foreach(f IN LISTS _src)
    if(f MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(NOT _has_cpp)
    message(STATUS "${target}: no sources yet")
    return()
  endif()
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set(_pch ${CMAKE_SOURCE_DIR}/cmake/pch.h)
  if("Qt6::Widgets" IN_LIST ARG_DEPS)
    set(_pch ${CMAKE_SOURCE_DIR}/cmake/pch_gui.h)
  endif()
  target_precompile_headers(${target} PRIVATE ${_pch})
  if(ORVO_UNITY AND NOT ARG_NO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()

  if(ORVO_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB _tsrc CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(_tsrc)
      add_executable(${target}_tests ${_tsrc})
      target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} Qt6::Test GTest::gtest GTest::gmock)
      target_precompile_headers(${target}_tests PRIVATE ${_pch} ${CMAKE_SOURCE_DIR}/cmake/pch_tests.h)
      add_test(NAME ${target} COMMAND ${target}_tests --gtest_brief=1)
      set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC"
        TIMEOUT 600)
    endif()
  endif()
endfunction()
