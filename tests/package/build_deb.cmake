# Builds the Debian package of a build directory afresh into OUT, for the
# package tests that follow (a package of another version left there would
# be found instead).
#   cmake -D BUILD=<build dir> -D OUT=<directory> -P build_deb.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${OUT}
                COMMAND_ERROR_IS_FATAL ANY)
