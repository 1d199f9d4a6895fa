# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# What scripts that pack or test a build need to know of it (tools/build-windows), written as
# "name=value" lines into build-values.txt, so no script reads CMake's cache or generated files.
set(_pustakora_values "version=${PROJECT_VERSION}\ndatabase_path=${PUSTAKORA_DATABASE_PATH}\n")
if(PUSTAKORA_SAMPLE_DB_FILE)
  string(APPEND _pustakora_values "sample_db=${PUSTAKORA_SAMPLE_DB_FILE}\n")
endif()
if(TARGET pustakora)
  string(APPEND _pustakora_values "program=$<TARGET_FILE:pustakora>\n")
endif()
if(TARGET pustakora-import)
  string(APPEND _pustakora_values "import_program=$<TARGET_FILE:pustakora-import>\n")
endif()
if(TARGET pustakora-import-window)
  string(APPEND _pustakora_values "import_window_program=$<TARGET_FILE:pustakora-import-window>\n")
endif()
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/build-values.txt" CONTENT "${_pustakora_values}")
