# Small helpers shared by the CMake files of the project.

# velqa_library(<name> DEPS <targets...>)
# A static library made of every .cpp/.h of the calling folder. A folder that
# holds no source yet becomes an interface library, so later folders can
# already name it as a dependency.
function(velqa_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# velqa_tests(<label> LIBS <targets...>)
# One QtTest executable per tests/<label>/tst_*.cpp, registered with CTest
# under the given label; the target tests-<label> builds them all (and what
# they start). A test links the given libraries, or those of the
# variable <stem>_LIBS when it is set (a test that needs less than its label's
# default, so that it builds while a library above it does not).
function(velqa_tests label)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${label}/tst_*.cpp")
  add_custom_target(tests-${label})
  foreach(src IN LISTS tests)
    get_filename_component(stem "${src}" NAME_WE)
    set(target "${label}_${stem}")
    add_executable(${target} "${src}")
    add_dependencies(tests-${label} ${target})
    if(DEFINED ${stem}_LIBS)
      set(libs ${${stem}_LIBS})
    else()
      set(libs ${ARG_LIBS})
    endif()
    target_link_libraries(${target} PRIVATE velqa_testsupport Qt6::Test ${libs})
    add_test(NAME ${label}/${stem} COMMAND ${target})
    set_tests_properties(${label}/${stem} PROPERTIES LABELS ${label} TIMEOUT 300)
    if(label STREQUAL "e2e")
      # End-to-end tests load the module and start the host program.
      add_dependencies(${target} ParametrosCusteio velqa-host)
    endif()
    if(label STREQUAL "gui" OR label STREQUAL "e2e")
      set_tests_properties(${label}/${stem} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
  endforeach()
endfunction()
