# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# pustakora_windows_resources(TARGET): a windowed program gets its icon, its manifest and its
# version information from packaging/windows/TARGET.rc.in and TARGET.manifest. Nothing happens
# on other systems, nor a second time for one target, so both the program's own CMakeLists.txt
# and packaging/windows may call it.
set(_pustakora_windows_dir "${CMAKE_CURRENT_LIST_DIR}")

function(pustakora_windows_resources target)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(_done ${target} PUSTAKORA_WINDOWS_RESOURCES)
  if(_done)
    return()
  endif()

  # The icon from the PNGs rendered from the tree's SVG, made at each configure (which a change
  # to one of them brings about); its time stamp moves only when its bytes do.
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/generated/windows")
  set(_icons "${PROJECT_SOURCE_DIR}/packaging/icons")
  set(_pngs "${_icons}/pustakora-48.png" "${_icons}/pustakora-128.png" "${_icons}/pustakora-256.png")
  set(PUSTAKORA_WINDOWS_ICON "${CMAKE_BINARY_DIR}/generated/windows/pustakora.ico")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/windows/make-ico"
                          "${PUSTAKORA_WINDOWS_ICON}.new" ${_pngs}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(COPY_FILE "${PUSTAKORA_WINDOWS_ICON}.new" "${PUSTAKORA_WINDOWS_ICON}" ONLY_IF_DIFFERENT)
  file(REMOVE "${PUSTAKORA_WINDOWS_ICON}.new")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_pngs})

  set(PUSTAKORA_WINDOWS_MANIFEST "${_pustakora_windows_dir}/${target}.manifest")
  set(PUSTAKORA_PUBLISHER "TelvoranLAB")
  set(_rc "${CMAKE_BINARY_DIR}/generated/windows/${target}.rc")
  configure_file("${_pustakora_windows_dir}/${target}.rc.in" "${_rc}" @ONLY)
  target_sources(${target} PRIVATE "${_rc}")
  # windres reads the icon and the manifest; a change to either makes the resources again.
  set_source_files_properties("${_rc}" TARGET_DIRECTORY ${target} PROPERTIES
                              OBJECT_DEPENDS "${PUSTAKORA_WINDOWS_ICON};${PUSTAKORA_WINDOWS_MANIFEST}")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON PUSTAKORA_WINDOWS_RESOURCES ON)
endfunction()
