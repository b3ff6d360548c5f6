# libFuzzer build (clang): one target for each parser of outside input, and the generator of their
# seed corpus. Everything, the portable core included, is built with coverage instrumentation,
# AddressSanitizer and UBSan; `make fuzz` builds it in build/fuzz and runs tests/fuzz/run.sh.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "MORVANE_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()

foreach(source tests/fuzz/bitmap_fuzz.cpp tests/fuzz/scheme_fuzz.cpp
               tests/fuzz/parse_integer_fuzz.cpp tests/fuzz/str_to_int_fuzz.cpp)
  get_filename_component(target ${source} NAME_WE)
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE morvane_core)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endforeach()

add_executable(fuzz_seeds tests/fuzz/make_seeds.cpp)
target_link_libraries(fuzz_seeds PRIVATE morvane_core)
