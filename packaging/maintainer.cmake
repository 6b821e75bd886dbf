# SPDX-License-Identifier: GPL-3.0-or-later
# FHL_MAINTAINER: who made the package ("Name <address>"), for its Maintainer field and its
# changelog. The project has no address of its own, so it is the packager's, as Debian's tools
# take it: DEBFULLNAME and DEBEMAIL, else the checkout's git user. -DFHL_MAINTAINER=... sets it.
if(NOT FHL_MAINTAINER)
  set(name "$ENV{DEBFULLNAME}")
  set(email "$ENV{DEBEMAIL}")
  find_program(FHL_GIT git)
  if(FHL_GIT AND (name STREQUAL "" OR email STREQUAL ""))
    execute_process(COMMAND ${FHL_GIT} config user.name WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE git_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${FHL_GIT} config user.email WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE git_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(name STREQUAL "")
      set(name "${git_name}")
    endif()
    if(email STREQUAL "")
      set(email "${git_email}")
    endif()
  endif()
  if(name STREQUAL "")
    set(name "feihualing packager")
  endif()
  if(email STREQUAL "")
    # Only a package built with neither set gets this; lintian then rejects its address.
    cmake_host_system_information(RESULT host QUERY HOSTNAME)
    set(email "$ENV{USER}@${host}")
  endif()
  set(FHL_MAINTAINER "${name} <${email}>")
endif()
