# Native build: unit tests, the scheme tool and the benchmarks.
find_package(GTest REQUIRED)
find_package(ZLIB REQUIRED)  # PNG images: the icon writer and its test

add_executable(morvane-scheme tools/morvane_scheme.cpp tools/scheme_check.cpp tools/png.cpp
                              tools/posix_file_system.cpp)
target_link_libraries(morvane-scheme PRIVATE morvane_core)

add_executable(unit_tests
  tests/unit/bitmap_test.cpp
  tests/unit/callback_test.cpp
  tests/unit/dirtree_test.cpp
  tests/unit/fullscreen_test.cpp
  tests/unit/hotkey_test.cpp
  tests/unit/icon_test.cpp
  tests/unit/list_box_order_test.cpp
  tests/unit/pictures_test.cpp
  tests/unit/placement_test.cpp
  tests/unit/prefs_test.cpp
  tests/unit/sampler_test.cpp
  tests/unit/scaling_test.cpp
  tests/unit/scheme_test.cpp
  tests/unit/scheme_tool_test.cpp
  tests/unit/settings_test.cpp
  tests/unit/spoken_text_test.cpp
  tests/unit/strip_test.cpp
  tests/unit/tab_order_test.cpp
  tests/unit/taskbar_test.cpp
  tests/unit/texts_test.cpp
  tests/unit/tray_load_test.cpp
  tests/unit/tree_contract_test.cpp
  tools/posix_file_system.cpp
  tools/scheme_check.cpp
  tools/png.cpp
)
target_link_libraries(unit_tests PRIVATE morvane_core GTest::gtest_main ZLIB::ZLIB)
target_compile_definitions(unit_tests PRIVATE
  MORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  MORVANE_SCHEME_TOOL="$<TARGET_FILE:morvane-scheme>"
  MORVANE_MAKE_SCHEMES="$<TARGET_FILE:make_schemes>")
add_dependencies(unit_tests morvane-scheme make_schemes)
# The public bitmap suite lies beside the repository, never in it: where it is missing its tests
# skip, and ctest counts them as skipped, not passed.
add_test(NAME unit COMMAND unit_tests --gtest_filter=-BitmapSuite.*)
add_test(NAME bitmap_suite COMMAND unit_tests --gtest_filter=BitmapSuite.*)
set_tests_properties(bitmap_suite PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")

find_package(benchmark QUIET)
if(benchmark_FOUND AND NOT MORVANE_SANITIZE)
  # The native benchmark programs, each named after its source; the first counts the heap.
  add_executable(native_bench bench/native_bench.cpp bench/counting_heap.cpp)
  add_executable(native_dirtree_bench bench/native_dirtree_bench.cpp)
  foreach(name native_bench native_dirtree_bench)
    target_link_libraries(${name} PRIVATE morvane_core benchmark::benchmark_main)
  endforeach()
endif()

# Writes resources/tray.ico and resources/morvane.ico from their pixel tables and drawings
# (build/native/make_icons resources; with --png it also writes each size as a PNG file to look at).
add_executable(make_icons EXCLUDE_FROM_ALL tools/make_icons.cpp)
target_include_directories(make_icons PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(make_icons PRIVATE ZLIB::ZLIB)

# The sample schemes in schemes/: `cmake --build build/native --target schemes` draws them again.
add_executable(make_schemes tools/make_schemes.cpp)
target_link_libraries(make_schemes PRIVATE morvane_core)
add_custom_target(schemes
  COMMAND make_schemes ${CMAKE_SOURCE_DIR}/schemes
  COMMENT "Drawing the sample schemes into schemes/")

# The pictures of docs/schemes.md, drawn by the scheme tool (the labelled one with ImageMagick):
# `cmake --build build/native --target docs` draws them again; the test fails when the tool-drawn
# ones are stale.
set(SCHEME_DOCS_COMMAND ${CMAKE_SOURCE_DIR}/tools/make_scheme_docs.sh)
set(SCHEME_DOCS_ARGUMENTS $<TARGET_FILE:morvane-scheme> ${CMAKE_SOURCE_DIR}/schemes
                          ${CMAKE_SOURCE_DIR}/docs/images)
add_custom_target(docs
  COMMAND ${SCHEME_DOCS_COMMAND} ${SCHEME_DOCS_ARGUMENTS}
  DEPENDS morvane-scheme
  COMMENT "Drawing the pictures of docs/schemes.md into docs/images/")
add_test(NAME docs_pictures COMMAND ${SCHEME_DOCS_COMMAND} --check ${SCHEME_DOCS_ARGUMENTS})

# The set-up script's installs ask no question, also through sudo.
add_test(NAME setup_script COMMAND ${CMAKE_SOURCE_DIR}/tests/scripts/setup_test.sh)
# The layout check skips, and says why, on a clang-format it was not made for.
add_test(NAME format_check COMMAND ${CMAKE_SOURCE_DIR}/tests/scripts/format_check_test.sh)
