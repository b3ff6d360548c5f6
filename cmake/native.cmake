# Native build: unit tests, the scheme tool and the benchmarks.
find_package(GTest REQUIRED)

add_executable(morvane-scheme tools/morvane_scheme.cpp tools/posix_file_system.cpp)
target_link_libraries(morvane-scheme PRIVATE morvane_core)

file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(unit_tests ${UNIT_TEST_SOURCES} tools/posix_file_system.cpp)
target_link_libraries(unit_tests PRIVATE morvane_core GTest::gtest_main)
target_compile_definitions(unit_tests PRIVATE
  MORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  MORVANE_SCHEME_TOOL="$<TARGET_FILE:morvane-scheme>")
add_dependencies(unit_tests morvane-scheme)
add_test(NAME unit COMMAND unit_tests)

find_package(benchmark QUIET)
if(benchmark_FOUND AND NOT MORVANE_SANITIZE)
  # One benchmark program per bench/native_*.cpp, named after it (native_bench, ...).
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/native_*.cpp)
  foreach(source ${BENCH_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE morvane_core benchmark::benchmark_main)
  endforeach()
endif()

# Writes resources/tray.ico and resources/morvane.ico from their pixel tables.
add_executable(make_icons EXCLUDE_FROM_ALL tools/make_icons.cpp)
target_include_directories(make_icons PRIVATE ${CMAKE_SOURCE_DIR})
