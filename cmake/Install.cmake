# `cmake --install` (GNUInstallDirs): bin/orbelwin and bin/orbelwin16; share/orbel/, the data kit's
# installation the executables embed (datakit/CMakeLists.txt: ORBEL_INSTALL_PROFILE and
# ORBEL_INSTALLATION) without the generated resource inputs the archive was compiled from;
# share/doc/orbel/ the README and the kit's credits. The stamp check (cmake/InstallCheck.cmake)
# runs before any of it: the top-level CMakeLists.txt registers it first.
#
# orbel_stage installs the build into ${CMAKE_BINARY_DIR}/stage, the prefix the tests run:
# ORBEL_STAGED_PREFIX in the test support, tests/e2e and tests/install.
include(GNUInstallDirs)

get_property(orbel_install_dir GLOBAL PROPERTY ORBEL_INSTALLATION_DIR)
get_property(orbel_install_target GLOBAL PROPERTY ORBEL_INSTALLATION_TARGET)
get_property(orbel_install_profile GLOBAL PROPERTY ORBEL_INSTALLATION_PROFILE)
get_property(orbel_built_stamp GLOBAL PROPERTY ORBEL_BUILT_STAMP)

file(WRITE ${CMAKE_BINARY_DIR}/orbel-install-check.cmake
  "set(ORBEL_BUILT_STAMP \"${orbel_built_stamp}\")\n"
  "set(ORBEL_SOURCE_DIR \"${orbel_install_dir}\")\n"
  "set(ORBEL_SOURCE_STAMP \"${orbel_install_dir}/datakit.stamp\")\n"
  "set(ORBEL_BUILD_DIR \"${CMAKE_BINARY_DIR}\")\n"
  "include(\"${CMAKE_SOURCE_DIR}/cmake/InstallCheck.cmake\")\n")

set(orbel_programs)
foreach(program orbelwin orbelwin16)
  if(TARGET ${program})
    list(APPEND orbel_programs ${program})
  endif()
endforeach()
install(TARGETS ${orbel_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The data folders, orbel.ini, orbelft.fon, help/, credits and the stamp; read-only for the
# program (drive D:). resources/ only fed the archive.
string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" orbel_install_regex "${orbel_install_dir}")
install(DIRECTORY ${orbel_install_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orbel
  REGEX "^${orbel_install_regex}/resources(/|$)" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${orbel_install_dir}/credits DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(licence LICENSE COPYING)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${licence})
    install(FILES ${CMAKE_SOURCE_DIR}/${licence} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endforeach()

# The staged prefix. Installing checks every file and copies only what changed; it stages
# whatever profile the build has, so the tests hook it only on the test profile's build (a full
# profile's build stays free of a second copy of the full installation).
set(ORBEL_STAGED_PREFIX ${CMAKE_BINARY_DIR}/stage)
add_custom_target(orbel_stage
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${ORBEL_STAGED_PREFIX}
          -P ${CMAKE_SOURCE_DIR}/cmake/Stage.cmake
  COMMENT "Staging the installation in ${ORBEL_STAGED_PREFIX} (cmake --install)"
  VERBATIM)
add_dependencies(orbel_stage ${orbel_programs} ${orbel_install_target})
if(TARGET orbel_test_support)
  target_compile_definitions(orbel_test_support PRIVATE ORBEL_STAGED_PREFIX="${ORBEL_STAGED_PREFIX}")
endif()
if(TARGET t_install)
  target_compile_definitions(t_install PRIVATE ORBEL_CMAKE_COMMAND="${CMAKE_COMMAND}"
    ORBEL_PROGRAM_INSTALLATION="${orbel_install_dir}")
endif()
foreach(t t_e2e t_install)
  if(TARGET ${t})
    target_compile_definitions(${t} PRIVATE ORBEL_STAGED_PREFIX="${ORBEL_STAGED_PREFIX}")
    if(orbel_install_profile STREQUAL "test")
      add_dependencies(${t} orbel_stage)
    endif()
  endif()
endforeach()
