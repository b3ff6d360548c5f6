# Fails when a C or C++ source of the repository is named by no build file. The build lists every
# target's sources (a folder's files go to different targets, portable or Win32, which a glob
# cannot say), so a file added without its line would otherwise be left out without a word: a
# test file would simply not run.
# Run: cmake -DSOURCE_DIR=<repo> -P cmake/check_listed.cmake
set(text "")
file(GLOB build_files ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/cmake/*.cmake)
foreach(build_file ${build_files})
  if(NOT build_file MATCHES "/check_listed\\.cmake$")
    # Comments do not count as naming a file.
    file(STRINGS ${build_file} lines REGEX "^[ \t]*[^# \t]")
    string(APPEND text "${lines}\n")
  endif()
endforeach()

set(missing "")
foreach(folder app base bench components dialogs program resources tests toolkit tools)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.c)
  foreach(source ${sources})
    string(FIND "${text}" "${source}" at)
    if(at EQUAL -1)
      list(APPEND missing ${source})
    endif()
  endforeach()
endforeach()

if(missing)
  list(JOIN missing "\n  " names)
  message(FATAL_ERROR "Sources no build file names (add each to its target's list):\n  ${names}")
endif()
