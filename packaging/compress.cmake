# Run by CPack on the staged tree before it is packed: the manual pages
# compressed, and the changelog written and compressed, with gzip -9n (no
# name or time in the header, so that the same sources give the same bytes).
if(NOT CPACK_INLAYER_GZIP)
  message(FATAL_ERROR "The package needs gzip to compress its manual pages")
endif()
file(GLOB_RECURSE staged_docs
     ${CPACK_TEMPORARY_DIRECTORY}/*/share/man/*
     ${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/inlayer/copyright)
foreach(file IN LISTS staged_docs)
  if(file MATCHES "/share/doc/inlayer/copyright$")
    get_filename_component(docdir ${file} DIRECTORY)
  elseif(NOT file MATCHES "\\.gz$")
    execute_process(COMMAND ${CPACK_INLAYER_GZIP} -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
if(NOT docdir)
  message(FATAL_ERROR "No share/doc/inlayer in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
string(TIMESTAMP CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(VERSION ${CPACK_PACKAGE_VERSION})
set(MAINTAINER ${CPACK_PACKAGE_CONTACT})
configure_file(${CPACK_INLAYER_CHANGELOG} ${docdir}/changelog @ONLY)
execute_process(COMMAND ${CPACK_INLAYER_GZIP} -9nf ${docdir}/changelog COMMAND_ERROR_IS_FATAL ANY)
