# Fails when a file includes a header of a higher layer. Layers, lowest first:
#   base < toolkit < components < app < dialogs < program (the entry and the composition root).
# resources/ holds only identifiers and pictures, open to every layer above base.
# Run: cmake -DSOURCE_DIR=<repo> -P cmake/check_layers.cmake
cmake_policy(SET CMP0057 NEW)
set(allowed_base base)
set(allowed_toolkit base toolkit)
set(allowed_components base toolkit components resources)
set(allowed_app base toolkit components app resources)
set(allowed_dialogs base toolkit components app dialogs resources)
set(allowed_program base toolkit components app dialogs program resources)

set(violations "")
foreach(layer base toolkit components app dialogs program)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      # Every project include names its folder, so that its layer is plain to see.
      if(NOT header MATCHES "/")
        list(APPEND violations "${source}: \"${header}\" does not name its folder")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" folder "${header}")
      if(NOT folder IN_LIST allowed_${layer})
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        list(APPEND violations "${name} (${layer}) includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Layer violations:\n  ${text}")
endif()
