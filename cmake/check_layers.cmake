# Fails when a file includes a header of a higher layer. Layers, lowest first:
#   base < toolkit < components < app < dialogs < program (the entry and the composition root).
# resources/ holds only identifiers and pictures, open to every layer above base.
# Inside toolkit/ the files have an order of their own, lowest first; a toolkit file includes
# toolkit headers of its own step or a lower one only, and every toolkit file has its step:
#   1 the platform's pieces: handles, text, system, dpi, gdi_cache, window_class, icons, tooltip,
#     accessible, the adapters of the ports (registry_store, ini_store, file_system_win32,
#     startup_entry_win32), single_instance, and the toolkit's rules that need no window
#     (tab_order, list_box_order, spoken_text: standard C++ only)
#   2 application: the error boundary and the message loop, which knows windows as LoopWindows
#   3 window_proc (a window's messages to its object), menu, timer
#   4 controls and control_slots, which know their form as a ControlHost
#   5 the form's parts: control_table, form_dpi, modal_loop
#   6 key_router, over the control table
#   7 form, which holds the parts
#   8 window, the one maker and owner of forms
# In the folders that hold both portable and Win32 code (components, app, dialogs), a file holds
# Win32 code exactly when its name ends in _win32: it includes a Win32 header, a toolkit header
# (but for the toolkit's portable rules) or another _win32 header. Its portable counterpart, if
# it has one, has the same name without the suffix (dirtree.cpp, dirtree_win32.cpp).
# Run: cmake -DSOURCE_DIR=<repo> -P cmake/check_layers.cmake
cmake_policy(SET CMP0057 NEW)
set(toolkit_steps
  "handles text system dpi gdi_cache window_class icons tooltip accessible registry_store ini_store file_system_win32 startup_entry_win32 single_instance tab_order list_box_order spoken_text"
  "application"
  "window_proc menu timer"
  "controls control_slots"
  "control_table form_dpi modal_loop"
  "key_router"
  "form"
  "window")
set(step 0)
foreach(names ${toolkit_steps})
  math(EXPR step "${step} + 1")
  separate_arguments(names)
  foreach(name ${names})
    set(toolkit_step_${name} ${step})
  endforeach()
endforeach()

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
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    if(layer STREQUAL "toolkit")
      get_filename_component(stem ${source} NAME_WE)
      set(own_step "${toolkit_step_${stem}}")
      if(own_step STREQUAL "")
        list(APPEND violations "${name} has no step in the toolkit's order (cmake/check_layers.cmake)")
      endif()
    endif()
    if(layer MATCHES "^(components|app|dialogs)$")
      file(STRINGS ${source} win32_includes REGEX
           "^[ \t]*#[ \t]*include[ \t]*(<(windows|shellapi|commctrl|shlobj|oleacc|ole2|objbase|uxtheme)\\.h>|\"toolkit/|\"[^\"]*_win32\\.h\")")
      list(FILTER win32_includes EXCLUDE REGEX "toolkit/(tab_order|list_box_order|spoken_text)\\.h")
      get_filename_component(stem ${source} NAME_WE)
      if(win32_includes AND NOT stem MATCHES "_win32$")
        list(APPEND violations "${name} holds Win32 code but its name does not end in _win32")
      elseif(NOT win32_includes AND stem MATCHES "_win32$")
        list(APPEND violations "${name} ends in _win32 but holds no Win32 code")
      endif()
    endif()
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
        list(APPEND violations "${name} (${layer}) includes ${header}")
      elseif(layer STREQUAL "toolkit" AND folder STREQUAL "toolkit" AND NOT own_step STREQUAL "")
        get_filename_component(included ${header} NAME_WE)
        set(included_step "${toolkit_step_${included}}")
        if(NOT included_step STREQUAL "" AND included_step GREATER own_step)
          list(APPEND violations
               "${name} (toolkit step ${own_step}) includes ${header} (step ${included_step})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Layer violations:\n  ${text}")
endif()
