# Small wrappers so that each folder's CMakeLists is a list of files.

# quilvas_library(<target> FOLDER <folder> LINKS <targets...> SOURCES <files...>)
# A library of one src/ folder. Its headers are reached as "<folder>/name.h"
# only by targets that link it: the folder's include path is a directory that
# holds one link named after the folder, so a header of a higher layer is not
# found from a lower one and a wrong-way include fails to compile.
function(quilvas_library target)
  cmake_parse_arguments(L "" "FOLDER" "LINKS;SOURCES" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/include/${L_FOLDER})
  if(NOT EXISTS ${dir}/${L_FOLDER})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${dir}/${L_FOLDER} SYMBOLIC)
  endif()
  add_library(${target} STATIC ${L_SOURCES})
  target_include_directories(${target} PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
endfunction()

# quilvas_test(<name> LABEL <label> SOURCES files... LIBS libs... [TIMEOUT s])
# A Qt Test executable registered with CTest under the label; it links only
# the libraries it tests (and the test helpers it names).
function(quilvas_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LIBS)
    message(FATAL_ERROR "quilvas_test(${name}): name the libraries it tests with LIBS")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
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
