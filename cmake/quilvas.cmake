# Small wrappers so that each folder's CMakeLists is a list of files.

# quilvas_sources(<core|ui> files...) adds files to one of the two libraries.
function(quilvas_sources library)
  target_sources(quilvas_${library} PRIVATE ${ARGN})
endfunction()

# quilvas_test(<name> LABEL <label> SOURCES files... [LIBS libs...])
# Builds a Qt Test executable and registers it with CTest under the label.
function(quilvas_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE quilvas_ui quilvas_testsupport Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILVAS_DEMO_TEMPLATE=${QUILVAS_DEMO_TEMPLATE}")
  if(T_LABEL STREQUAL "db" OR T_LABEL STREQUAL "server" OR T_LABEL STREQUAL "e2e")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED demo_erp)
  endif()
endfunction()
