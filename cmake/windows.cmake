# Windows build (mingw-w64): the program, the scheme tool, the Win32 test suite and the end-to-end
# tests, which CTest runs under Wine through tests/wine-run.sh.
enable_language(RC)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_link_options(-static -static-libgcc -static-libstdc++)

file(GLOB TOOLKIT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/toolkit/*.cpp)
add_library(morvane_toolkit STATIC ${TOOLKIT_SOURCES})
target_link_libraries(morvane_toolkit PUBLIC morvane_core user32 gdi32 advapi32 shell32 comctl32)

# Each component's Win32 adapter, built with the component rather than with the toolkit.
add_library(morvane_components STATIC components/taskbar_win32.cpp components/dirtree_win32.cpp)
target_link_libraries(morvane_components PUBLIC morvane_toolkit ole32)

add_library(morvane_app STATIC app/monitor_window.cpp)
target_link_libraries(morvane_app PUBLIC morvane_components)

add_executable(morvane WIN32 app/main.cpp resources/morvane.rc)
target_link_libraries(morvane PRIVATE morvane_app)

add_executable(morvane-scheme tools/morvane_scheme.cpp)
target_link_libraries(morvane-scheme PRIVATE morvane_toolkit)

# One benchmark program per bench/win_*.cpp, named after it (win_bench, win_dirtree_bench).
file(GLOB WIN_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/win_*.cpp)
foreach(source ${WIN_BENCH_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source} resources/morvane.rc)
  target_link_libraries(${name} PRIVATE morvane_app psapi)
endforeach()

# GoogleTest from the distribution's sources, built with this toolchain; without them (a build on
# Windows) only the program and the tools are built.
set(GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${GOOGLETEST_SOURCES}/CMakeLists.txt)
  return()
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(WINE_RUN ${CMAKE_SOURCE_DIR}/tests/wine-run.sh)

file(GLOB WIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.cpp)
if(WIN_TEST_SOURCES)
  add_executable(win_tests ${WIN_TEST_SOURCES} resources/morvane.rc)
  target_link_libraries(win_tests PRIVATE morvane_app gtest gtest_main)
  target_compile_definitions(win_tests PRIVATE MORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(win_tests PROPERTIES CROSSCOMPILING_EMULATOR ${WINE_RUN})
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_test(NAME win COMMAND win_tests)
    set_tests_properties(win PROPERTIES TIMEOUT 900)
  endif()
endif()

file(GLOB E2E_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
if(E2E_SOURCES)
  add_executable(e2e_tests ${E2E_SOURCES})
  target_link_libraries(e2e_tests PRIVATE gtest gtest_main user32 gdi32 advapi32)
  target_include_directories(e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(e2e_tests PROPERTIES CROSSCOMPILING_EMULATOR ${WINE_RUN})
  add_dependencies(e2e_tests morvane)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_test(NAME e2e COMMAND e2e_tests --morvane=$<TARGET_FILE:morvane>)
    add_test(NAME e2e_session_end
             COMMAND ${WINE_RUN} --shell ${CMAKE_SOURCE_DIR}/tests/e2e/session_end.sh
                     $<TARGET_FILE:morvane> $<TARGET_FILE:e2e_tests>)
    set_tests_properties(e2e e2e_session_end PROPERTIES TIMEOUT 900)
  endif()
endif()
