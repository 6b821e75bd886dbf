# The shipped settings file feihualing.ini, made from app/feihualing.ini.in so that
# RemoteConnectionString names the embedded database of 其他诗词 by its absolute path.
#
#   fhl_settings_file(<output file> <absolute path of poems.sqlite>)
#
# The build calls it for build/bin; an install calls it again with the installed path.
# The file holds only the default database password and that path: readable by everyone.
# SPDX-License-Identifier: GPL-3.0-or-later
set(FHL_SETTINGS_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/../app/feihualing.ini.in)

# The SQLite ODBC connection string of a poems.sqlite file. NoCreat: a missing file fails to
# connect rather than turning into a new, empty database. StepAPI: the driver hands over the
# rows as they are fetched instead of reading the whole result into memory first (without
# it, loading all of 其他诗词 holds every row twice at its peak).
function(fhl_poems_connection_string out_var poems_db)
  if(NOT IS_ABSOLUTE "${poems_db}")
    message(FATAL_ERROR "fhl_poems_connection_string: \"${poems_db}\" is not an absolute path")
  endif()
  # The driver takes the value up to the next ';' and reads no braces.
  string(FIND "${poems_db}" ";" semicolon)
  if(NOT semicolon EQUAL -1)
    message(FATAL_ERROR "the path of poems.sqlite must not contain ';': ${poems_db}")
  endif()
  set(${out_var} "Driver=SQLite3;Database=${poems_db};NoCreat=1;StepAPI=1;" PARENT_SCOPE)
endfunction()

function(fhl_settings_file output poems_db)
  fhl_poems_connection_string(FHL_REMOTE_CONNECTION_STRING "${poems_db}")
  configure_file(${FHL_SETTINGS_TEMPLATE} ${output} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
