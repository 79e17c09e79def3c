# Removes every test's home folder (build/test-home), so each test run starts from none: a test
# program makes the folders it needs, as the program does on a user's first run.
if(NOT ROOT OR NOT ROOT MATCHES "/test-home$")
  message(FATAL_ERROR "fresh_homes.cmake: ROOT must be a test-home folder, not \"${ROOT}\"")
endif()
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT})
