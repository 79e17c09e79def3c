# Runs first in `cmake --install`: the installation about to be copied to share/orbel must be the
# one the executables embed. The build leaves a copy of the stamp of the installation the resource
# archive was compiled from (ORBEL_BUILT_STAMP); the kit rewrites the installation's own stamp
# (ORBEL_SOURCE_STAMP) each time it builds it. Any difference - another profile, another kit
# version, or an installation built again after the program - stops the install before it copies
# anything.
if(NOT EXISTS "${ORBEL_BUILT_STAMP}")
  message(FATAL_ERROR "orbel: the program is not built yet (no ${ORBEL_BUILT_STAMP}); "
    "build it first (ninja -C ${ORBEL_BUILD_DIR}), then install")
endif()
if(NOT EXISTS "${ORBEL_SOURCE_STAMP}")
  message(FATAL_ERROR "orbel: no data installation at ${ORBEL_SOURCE_DIR} (no datakit.stamp); "
    "build it first (ninja -C ${ORBEL_BUILD_DIR}), then install")
endif()
file(READ "${ORBEL_BUILT_STAMP}" built)
file(READ "${ORBEL_SOURCE_STAMP}" source)
if(NOT built STREQUAL source)
  string(STRIP "${built}" built)
  string(STRIP "${source}" source)
  string(REPLACE "\n" ", " built "${built}")
  string(REPLACE "\n" ", " source "${source}")
  message(FATAL_ERROR "orbel: the executables embed the resources of an installation with stamp "
    "\"${built}\", but ${ORBEL_SOURCE_DIR} holds one with stamp \"${source}\"; installing both would "
    "give tables that do not match the files. Build again (ninja -C ${ORBEL_BUILD_DIR}), then install")
endif()
