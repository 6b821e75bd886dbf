# Run by CPack after staging the files: the package does not carry the store image, which
# its postinst writes on the machine instead (packaging/postinst.in).
# SPDX-License-Identifier: GPL-3.0-or-later
file(GLOB_RECURSE images "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/poems.fhlstore")
if(images)
  file(REMOVE ${images})
endif()
