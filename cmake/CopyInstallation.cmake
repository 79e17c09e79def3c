# cmake -DFROM=DIR -DTO=DIR -DKIT_HEADER=datakit/build.h -P CopyInstallation.cmake
# Copies a test installation the kit has built already (another build folder's) in place of
# building it again: the kit writes the same bytes in every build of the same sources, and the
# stamp names the profile and the kit's version. A stamp of another profile or version, or none,
# fails the copy with a message.
foreach(var FROM TO KIT_HEADER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CopyInstallation.cmake needs -D${var}=")
  endif()
endforeach()
file(STRINGS "${KIT_HEADER}" version_line REGEX "kKitVersion = \"[^\"]*\"")
string(REGEX REPLACE ".*kKitVersion = \"([^\"]*)\".*" "\\1" version "${version_line}")
set(want "profile=test;version=${version}")
if(EXISTS "${FROM}/datakit.stamp")
  file(STRINGS "${FROM}/datakit.stamp" stamp)
else()
  set(stamp "")
endif()
if(NOT stamp STREQUAL want)
  string(REPLACE ";" ", " stamp_text "${stamp}")
  message(FATAL_ERROR "${FROM} holds no test installation of kit version ${version} (its stamp: \"${stamp_text}\"); "
                      "build it there first or leave ORBEL_TEST_INSTALLATION_FROM empty")
endif()
file(REMOVE_RECURSE "${TO}")
file(MAKE_DIRECTORY "${TO}")
# The stamp last, so that a copy cut short is not taken for a whole one.
file(GLOB entries LIST_DIRECTORIES true "${FROM}/*")
foreach(entry IN LISTS entries)
  get_filename_component(name "${entry}" NAME)
  if(NOT name STREQUAL "datakit.stamp")
    file(COPY "${entry}" DESTINATION "${TO}")
  endif()
endforeach()
file(COPY "${FROM}/datakit.stamp" DESTINATION "${TO}")
