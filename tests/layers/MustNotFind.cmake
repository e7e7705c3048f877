# A must-not-build layer probe, run as a test:
#   cmake -DBUILD=<build tree> -DTARGET=<probe target> -DSOURCE=<probe source> -P MustNotFind.cmake
# Passes only when the probe's build fails because the compiler does not find
# the header the probe includes (its one #include line); a build that
# succeeds, or fails for any other reason, fails the test.
file(STRINGS "${SOURCE}" includes REGEX "^#include")
list(LENGTH includes count)
if(NOT count EQUAL 1 OR NOT includes MATCHES "^#include [<\"]([^>\"]+)[>\"]")
  message(FATAL_ERROR "${SOURCE} must hold exactly one #include line")
endif()
set(header "${CMAKE_MATCH_1}")

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" --target "${TARGET}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${TARGET} builds: its layer sees ${header}")
endif()
# GCC: "fatal error: app/Controller.h: No such file or directory";
# clang: "fatal error: 'app/Controller.h' file not found".
string(FIND "${output}" "${header}: No such file or directory" gcc)
string(FIND "${output}" "'${header}' file not found" clang)
if(gcc EQUAL -1 AND clang EQUAL -1)
  message(FATAL_ERROR "${TARGET} fails to build, but not for want of ${header}:\n${output}")
endif()
message(STATUS "${TARGET} does not build: ${header} is not found")
