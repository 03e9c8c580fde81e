# Run by cpack once the files are installed into its staging folder and
# before they are packed: what Debian wants of a package beyond the files
# `cmake --install` lays out. The programs lose their .comment section, the
# man pages are compressed with gzip -9n (no name or time in the header, so
# the bytes are the same every build), and dist/changelog goes in compressed
# the same way, after a check that its newest entry is the version packed.

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${root}/${CPACK_QUILLO_DOC_DIR}")
  message(FATAL_ERROR "deb_finish: no ${root}/${CPACK_QUILLO_DOC_DIR} in the staging folder")
endif()

file(STRINGS "${CPACK_QUILLO_DIST_DIR}/changelog" newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(([^)]+)\\)")
  message(FATAL_ERROR "deb_finish: dist/changelog does not start with an entry of ${CPACK_PACKAGE_NAME}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR "deb_finish: the newest entry of dist/changelog is ${CMAKE_MATCH_1}, "
                      "the package is ${CPACK_PACKAGE_VERSION}: write an entry for it")
endif()

# gzip -9n of SOURCE into DEST, the file's mode 644.
function(deb_gzip source dest)
  execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${dest}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "deb_finish: gzip ${source} failed")
  endif()
  file(CHMOD "${dest}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# The programs lose the compilers' notes beside the symbols cpack stripped,
# as Debian's own packages do.
foreach(program ${CPACK_QUILLO_PROGRAMS})
  execute_process(COMMAND "${CPACK_QUILLO_STRIP}" --remove-section=.comment --remove-section=.note
                          "${root}/${program}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "deb_finish: ${CPACK_QUILLO_STRIP} ${root}/${program} failed")
  endif()
endforeach()

file(GLOB_RECURSE pages "${root}/${CPACK_QUILLO_MAN_DIR}/*")
foreach(page ${pages})
  if(NOT page MATCHES "\\.gz$")
    deb_gzip("${page}" "${page}.gz")
    file(REMOVE "${page}")
  endif()
endforeach()
deb_gzip("${CPACK_QUILLO_DIST_DIR}/changelog" "${root}/${CPACK_QUILLO_DOC_DIR}/changelog.gz")
