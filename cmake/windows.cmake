# Windows build (mingw-w64): the program, the scheme tool, the Win32 test suite and the end-to-end
# tests, which CTest runs under Wine through tests/wine-run.sh.
enable_language(RC)
# Windows 7 and later (the thread's error mode is from Windows 7); the headers' WINVER follows
# _WIN32_WINNT. resources/morvane.manifest lists the same systems.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_link_options(-static -static-libgcc -static-libstdc++)

# Size: optimised for size, every function and datum in a section of its own so that the linker
# drops what nothing uses. These variables are read when the build is generated, so they reach
# morvane_core too, which was declared before this file.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
string(APPEND CMAKE_C_FLAGS " -ffunction-sections -fdata-sections")
string(APPEND CMAKE_CXX_FLAGS " -ffunction-sections -fdata-sections")
add_link_options(-Wl,--gc-sections)
# No run-time type information (a fiftieth of the program): the controls and components have
# checked casts of their own (ControlAs, Component::AsForm); exceptions still catch by type. And
# no lock around the first use of a function's static: all of the program's code runs on the
# interface thread (the timer's worker only waits and sends its tick, SuperTimer::Loop), and the
# lock brings the runtime's thread library with it. Code that runs on another thread must not
# reach a function's static: it is handed what it reads before it starts (the timer's tick_).
string(APPEND CMAKE_CXX_FLAGS " -fno-rtti -fno-threadsafe-statics")
# 32-bit Windows promises a stack aligned to four bytes only, and the compiler for it already
# makes each function that needs more (an SSE value on the stack) align its own frame: the stack
# is kept at four bytes rather than padded to sixteen before each call (a two-hundredth of the
# program). The 64-bit ABI's sixteen bytes stay.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  string(APPEND CMAKE_C_FLAGS " -mpreferred-stack-boundary=2")
  string(APPEND CMAKE_CXX_FLAGS " -mpreferred-stack-boundary=2")
endif()

# The programs users get are also optimised at link time (a sixth smaller) and stripped. The
# program's libraries hold both their intermediate code and plain machine code ("fat" objects):
# the shipped programs and the benchmarks link the first, the test programs the second, unstripped
# (GCC 12 for mingw-w64 fails with an internal error optimising GoogleTest programs at link time).
option(MORVANE_LTO "Optimise the shipped Windows programs at link time" ON)
function(morvane_lto_library target)
  if(MORVANE_LTO)
    target_compile_options(${target} PRIVATE -flto -ffat-lto-objects)
  endif()
endfunction()
function(morvane_lto_program target)
  if(MORVANE_LTO)
    target_compile_options(${target} PRIVATE -flto)
    # One partition: GCC 12 for mingw-w64 fails with an internal error (binds_to_current_def_p)
    # when the program is optimised in several.
    target_link_options(${target} PRIVATE -flto -flto-partition=none)
  endif()
endfunction()
function(morvane_shipped target)
  morvane_lto_program(${target})
  target_link_options(${target} PRIVATE -s)
endfunction()
function(morvane_test_program target)
  target_link_options(${target} PRIVATE -fno-lto)
endfunction()
morvane_lto_library(morvane_base)
morvane_lto_library(morvane_core)

add_library(morvane_toolkit STATIC
  toolkit/accessible.cpp
  toolkit/application.cpp
  toolkit/control_table.cpp
  toolkit/controls.cpp
  toolkit/dpi.cpp
  toolkit/form.cpp
  toolkit/form_dpi.cpp
  toolkit/gdi_cache.cpp
  toolkit/icons.cpp
  toolkit/ini_store.cpp
  toolkit/key_router.cpp
  toolkit/menu.cpp
  toolkit/modal_loop.cpp
  toolkit/registry_store.cpp
  toolkit/single_instance.cpp
  toolkit/startup_entry_win32.cpp
  toolkit/system.cpp
  toolkit/text.cpp
  toolkit/timer.cpp
  toolkit/tooltip.cpp
  toolkit/file_system_win32.cpp
  toolkit/window_class.cpp
)
morvane_lto_library(morvane_toolkit)
target_link_libraries(morvane_toolkit PUBLIC morvane_base user32 gdi32 advapi32 shell32 comctl32)

# Each component's Win32 adapter, built with the component rather than with the toolkit.
add_library(morvane_components STATIC components/taskbar_win32.cpp components/dirtree_win32.cpp
                                      components/tree_view_win32.cpp)
morvane_lto_library(morvane_components)
target_link_libraries(morvane_components PUBLIC morvane_toolkit morvane_core ole32)

add_library(morvane_app STATIC app/monitor_win32.cpp app/fullscreen_win32.cpp app/hotkey_win32.cpp
                             app/translucency_win32.cpp app/tray_load_win32.cpp)
morvane_lto_library(morvane_app)
target_link_libraries(morvane_app PUBLIC morvane_components)

# The resource script names the pictures and the manifest it embeds, and is their one list: the
# build reads the names from it, so that a change to any of those files rebuilds it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS resources/morvane.rc)
file(STRINGS resources/morvane.rc RESOURCE_LINES REGEX "\"[^\"]+\\.(ico|bmp|manifest)\"")
set(RESOURCE_FILES "")
foreach(line ${RESOURCE_LINES})
  string(REGEX MATCH "\"([^\"]+)\"" name "${line}")
  list(APPEND RESOURCE_FILES ${CMAKE_SOURCE_DIR}/resources/${CMAKE_MATCH_1})
endforeach()
set_source_files_properties(resources/morvane.rc PROPERTIES OBJECT_DEPENDS "${RESOURCE_FILES}")

add_library(morvane_dialogs STATIC dialogs/prefs_win32.cpp dialogs/details_win32.cpp
                                   dialogs/about_win32.cpp)
morvane_lto_library(morvane_dialogs)
target_link_libraries(morvane_dialogs PUBLIC morvane_app)

# The composition root, which the program's entry and the Win32 tests share.
add_library(morvane_program STATIC program/program.cpp program/system_ports.cpp)
morvane_lto_library(morvane_program)
target_link_libraries(morvane_program PUBLIC morvane_dialogs)

add_executable(morvane WIN32 program/main.cpp resources/morvane.rc)
target_link_libraries(morvane PRIVATE morvane_program)
morvane_shipped(morvane)

add_executable(morvane-scheme tools/morvane_scheme.cpp tools/scheme_check.cpp tools/png.cpp)
target_link_libraries(morvane-scheme PRIVATE morvane_toolkit morvane_core)
morvane_shipped(morvane-scheme)

# Closes a running strip as a user would (make run's Ctrl+C).
add_executable(morvane-close tools/close_strip.c)

# What the shipped size is measured against (make bench): the least static C++ Win32 program with
# exceptions, std::function and a thread, built the same way.
add_executable(size_reference WIN32 bench/size_reference.cpp)
morvane_shipped(size_reference)

# Start-up and working set beside the least window program (make bench).
add_executable(launch_reference WIN32 bench/launch_reference.cpp)
morvane_shipped(launch_reference)
add_executable(launch_bench bench/launch_bench.cpp tests/e2e/driver.cpp)
target_include_directories(launch_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(launch_bench PRIVATE user32 gdi32 advapi32 shell32 psapi oleacc ole32
                                           oleaut32)
add_dependencies(launch_bench morvane launch_reference)

# The Windows benchmark programs, each named after its source, with the counting operator new.
foreach(source bench/win_bench.cpp bench/win_dirtree_bench.cpp)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source} bench/counting_heap.cpp resources/morvane.rc)
  target_link_libraries(${name} PRIVATE morvane_program psapi)
  morvane_lto_program(${name})  # the code measured is the code shipped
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

add_executable(win_tests
  tests/win/accessible_test.cpp
  tests/win/dialogs_test.cpp
  tests/win/dirtree_win_test.cpp
  tests/win/dpi_test.cpp
  tests/win/file_system_test.cpp
  tests/win/fullscreen_win_test.cpp
  tests/win/glyphs_test.cpp
  tests/win/ini_store_test.cpp
  tests/win/monitor_test.cpp
  tests/win/shipped_program_test.cpp
  tests/win/taskbar_win_test.cpp
  tests/win/toolkit_test.cpp
  tests/win/tray_load_win_test.cpp
  resources/morvane.rc
)
target_link_libraries(win_tests PRIVATE morvane_program gtest gtest_main version oleacc oleaut32)
morvane_test_program(win_tests)
target_compile_definitions(win_tests PRIVATE MORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             MORVANE_PROGRAM="$<TARGET_FILE:morvane>")
add_dependencies(win_tests morvane)
set_target_properties(win_tests PROPERTIES CROSSCOMPILING_EMULATOR ${WINE_RUN})
# The suite's windows are not handed to a window manager: there is none on its display, and Wine
# would wait 2 s for one at every window hidden (tests/wine-run.sh). The x86_64 build's suite
# runs in a 64-bit prefix.
add_test(NAME win COMMAND win_tests)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set_tests_properties(win PROPERTIES ENVIRONMENT MORVANE_UNMANAGED=1 TIMEOUT 900)
  # The layout at 144 and 192 DPI: the DPI tests (which run at 96 DPI in `win`) in a prefix
  # whose screen is set to that DPI; they read it from MORVANE_DPI too.
  foreach(dpi 144 192)
    add_test(NAME win_dpi${dpi} COMMAND win_tests --gtest_filter=Dpi*)
    set_tests_properties(win_dpi${dpi} PROPERTIES
                         ENVIRONMENT "MORVANE_DPI=${dpi};MORVANE_UNMANAGED=1" TIMEOUT 300)
  endforeach()
else()
  set_tests_properties(win PROPERTIES ENVIRONMENT "MORVANE_WINE64=1;MORVANE_UNMANAGED=1"
                                      TIMEOUT 900)
endif()

add_executable(e2e_tests
  tests/e2e/dialogs_e2e_test.cpp
  tests/e2e/dist_helper.cpp
  tests/e2e/driver.cpp
  tests/e2e/e2e_test.cpp
  tests/e2e/portable_e2e_test.cpp
  tests/e2e/screen_e2e_test.cpp
  tests/e2e/screenshots_helper.cpp
  tests/e2e/session_helper.cpp
)
target_link_libraries(e2e_tests PRIVATE morvane_base gtest gtest_main user32 gdi32 advapi32 shell32
                                        oleacc ole32 oleaut32)
target_include_directories(e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
morvane_test_program(e2e_tests)
set_target_properties(e2e_tests PROPERTIES CROSSCOMPILING_EMULATOR ${WINE_RUN})
add_dependencies(e2e_tests morvane morvane-scheme)
# The program's windows are not handed to a window manager, as in the Win32 suite: there is
# none on the display, and Wine would wait 2 s for one at every window hidden, 4 s at each exit
# (tests/wine-run.sh); Wine draws their frames itself.
add_test(NAME e2e COMMAND e2e_tests --morvane=$<TARGET_FILE:morvane>
                            --locales=${CMAKE_BINARY_DIR}/locales)
# The locales the language tests start the program in, made once in the build's folder.
add_test(NAME e2e_locales
         COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/make_locales.sh ${CMAKE_BINARY_DIR}/locales
                 de_DE fr_FR es_ES it_IT pt_BR pl_PL ru_RU ja_JP zh_CN)
set_tests_properties(e2e_locales PROPERTIES FIXTURES_SETUP locales)
set_tests_properties(e2e PROPERTIES FIXTURES_REQUIRED locales)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set_tests_properties(e2e PROPERTIES ENVIRONMENT "MORVANE_WINE64=1;MORVANE_UNMANAGED=1"
                                      TIMEOUT 900)
else()
  add_test(NAME e2e_session_end
           COMMAND ${WINE_RUN} --shell ${CMAKE_SOURCE_DIR}/tests/e2e/session_end.sh
                   $<TARGET_FILE:morvane> $<TARGET_FILE:e2e_tests>)
  # The zip of make_dist, unpacked and run; with the 64-bit program when its build is beside.
  set(MORVANE_WIN64_BUILD ${CMAKE_BINARY_DIR}/../x86_64 CACHE PATH
      "The x86_64 build whose program the distribution test packs when it is there")
  add_test(NAME e2e_dist
           COMMAND ${WINE_RUN} --shell ${CMAKE_SOURCE_DIR}/tests/e2e/dist.sh ${CMAKE_BINARY_DIR}
                   $<TARGET_FILE:e2e_tests> ${MORVANE_WIN64_BUILD})
  set_tests_properties(e2e e2e_session_end e2e_dist PROPERTIES ENVIRONMENT MORVANE_UNMANAGED=1
                                                               TIMEOUT 900)
  # The read-me's pictures (make screenshots), taken under Wine by tools/make_screenshots.sh
  # with the help of e2e_tests; not part of `all` nor a test.
  add_custom_target(screenshots
                    COMMAND ${CMAKE_SOURCE_DIR}/tools/make_screenshots.sh $<TARGET_FILE:morvane>
                            $<TARGET_FILE:e2e_tests>
                    USES_TERMINAL VERBATIM)
  add_dependencies(screenshots morvane e2e_tests)
endif()
