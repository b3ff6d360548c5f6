# Native build: unit tests, the scheme tool and the benchmarks.
find_package(GTest REQUIRED)
find_package(ZLIB REQUIRED)  # PNG images: the icon writer and its test

add_executable(morvane-scheme tools/morvane_scheme.cpp tools/posix_file_system.cpp)
target_link_libraries(morvane-scheme PRIVATE morvane_core)

file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(unit_tests ${UNIT_TEST_SOURCES} tools/posix_file_system.cpp)
target_link_libraries(unit_tests PRIVATE morvane_core GTest::gtest_main ZLIB::ZLIB)
target_compile_definitions(unit_tests PRIVATE
  MORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  MORVANE_SCHEME_TOOL="$<TARGET_FILE:morvane-scheme>")
add_dependencies(unit_tests morvane-scheme)
add_test(NAME unit COMMAND unit_tests)

find_package(benchmark QUIET)
if(benchmark_FOUND AND NOT MORVANE_SANITIZE)
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/native_*.cpp)
  if(BENCH_SOURCES)
    add_executable(native_bench ${BENCH_SOURCES})
    target_link_libraries(native_bench PRIVATE morvane_core benchmark::benchmark_main)
  endif()
endif()

# Writes resources/tray.ico and resources/morvane.ico from their pixel tables and drawings
# (build/native/make_icons resources; with --png it also writes each size as a PNG file to look at).
add_executable(make_icons EXCLUDE_FROM_ALL tools/make_icons.cpp)
target_include_directories(make_icons PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(make_icons PRIVATE ZLIB::ZLIB)
