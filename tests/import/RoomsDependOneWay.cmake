# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# cmake -DIMPORT_SOURCE_DIR=<src/import> -P RoomsDependOneWay.cmake: fails, naming the file and
# the include, where a room includes one that depends on it.
file(GLOB _core ${IMPORT_SOURCE_DIR}/*.h ${IMPORT_SOURCE_DIR}/*.cpp)
file(GLOB_RECURSE _sources ${IMPORT_SOURCE_DIR}/sources/*.h ${IMPORT_SOURCE_DIR}/sources/*.cpp)
file(GLOB_RECURSE _run ${IMPORT_SOURCE_DIR}/run/*.h ${IMPORT_SOURCE_DIR}/run/*.cpp)
if(NOT _core OR NOT _sources OR NOT _run)
  message(FATAL_ERROR "no import sources under ${IMPORT_SOURCE_DIR}")
endif()

set(_wrong "")
function(check files pattern)
  foreach(file IN LISTS files)
    file(STRINGS ${file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]import/(${pattern})/")
    foreach(line IN LISTS _includes)
      file(RELATIVE_PATH _name ${IMPORT_SOURCE_DIR} ${file})
      set(_wrong "${_wrong}\n  ${_name}: ${line}")
    endforeach()
  endforeach()
  set(_wrong "${_wrong}" PARENT_SCOPE)
endfunction()

check("${_core}" "cli|run|sources")
check("${_sources}" "cli|run")
check("${_run}" "cli")
if(_wrong)
  message(FATAL_ERROR "includes against the rooms' one-way dependencies:${_wrong}")
endif()
