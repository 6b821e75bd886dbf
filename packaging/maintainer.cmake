# SPDX-License-Identifier: GPL-3.0-or-later
# FHL_MAINTAINER: who made the package ("Name <address>"), for its Maintainer field and its
# changelog. The project has no address of its own, so it is the packager's, as Debian's tools
# take it: DEBFULLNAME and DEBEMAIL; else the checkout's git user; else the author of the
# checkout's last commit. -DFHL_MAINTAINER="Name <address>" sets it outright.
if(NOT FHL_MAINTAINER)
  set(name "$ENV{DEBFULLNAME}")
  set(email "$ENV{DEBEMAIL}")
  find_program(FHL_GIT git)
  # git config user.name/user.email, then the last commit's author name/address.
  foreach(query "config;user.name;config;user.email" "log;-1;--format=%an;log;-1;--format=%ae")
    if(NOT FHL_GIT OR (NOT name STREQUAL "" AND NOT email STREQUAL ""))
      break()
    endif()
    list(SUBLIST query 0 3 name_query)
    list(SUBLIST query 3 3 email_query)
    list(FILTER name_query EXCLUDE REGEX "^$")
    list(FILTER email_query EXCLUDE REGEX "^$")
    execute_process(COMMAND ${FHL_GIT} ${name_query} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE git_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${FHL_GIT} ${email_query} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE git_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(name STREQUAL "" AND NOT git_email STREQUAL "")
      set(name "${git_name}")
    endif()
    if(email STREQUAL "")
      set(email "${git_email}")
    endif()
  endforeach()
  if(name STREQUAL "")
    set(name "feihualing packager")
  endif()
  if(email STREQUAL "")
    # Outside any git checkout and without DEBEMAIL: lintian will ask for a real address.
    cmake_host_system_information(RESULT host QUERY FQDN)
    set(user "$ENV{USER}")
    if(user STREQUAL "")
      set(user packager)
    endif()
    set(email "${user}@${host}")
  endif()
  set(FHL_MAINTAINER "${name} <${email}>")
endif()
