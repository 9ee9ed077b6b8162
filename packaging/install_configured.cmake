# Runs at install time, from install(CODE) in this folder's CMakeLists.txt. It fills in the
# places a file names, @MIRT_BIN_DIR@ and @MIRT_VERSE_DIR@, as they are under the prefix being
# installed to (/usr for the Debian package, DIR for `cmake --install --prefix DIR`), and
# @MIRT_VERSION@, @MIRT_COPYRIGHT@, @MIRT_LICENCE@ and @MIRT_PACKAGE_MAINTAINER@, then installs the
# result, gzipped when asked.
#
# Expects: mirt_template (the source file), mirt_staging (a scratch file in the build tree),
# mirt_destination (a folder under the prefix), mirt_gzip (TRUE to install mirt_staging.gz),
# mirt_bin_dir and mirt_verse_dir (the programs' and the sample verse's folders), MIRT_VERSION,
# MIRT_COPYRIGHT, MIRT_LICENCE, MIRT_PACKAGE_MAINTAINER.
cmake_path(ABSOLUTE_PATH mirt_bin_dir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE MIRT_BIN_DIR)
cmake_path(ABSOLUTE_PATH mirt_verse_dir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE MIRT_VERSE_DIR)
configure_file("${mirt_template}" "${mirt_staging}" @ONLY)

set(installed "${mirt_staging}")
if(mirt_gzip)
  # -n leaves out the name and time stamp, so the same page always packs to the same bytes.
  execute_process(COMMAND gzip -9 -n -c "${mirt_staging}" OUTPUT_FILE "${mirt_staging}.gz"
                  RESULT_VARIABLE gzip_status)
  if(NOT gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${mirt_staging}: ${gzip_status}")
  endif()
  set(installed "${mirt_staging}.gz")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${mirt_destination}" TYPE FILE
     FILES "${installed}")
