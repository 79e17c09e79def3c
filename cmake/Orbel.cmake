# Shared build settings for the program's own code.

set(ORBEL_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
if(ORBEL_FUZZ)
  # The fuzz build is clang's: its warnings are shown, while the gcc builds keep them errors.
  set(ORBEL_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
endif()

if(ORBEL_FUZZ)
  # Everything the fuzz targets link is instrumented, so coverage guides them into the parsers.
  # Every finding ends the run: a report that the run survives would let the gate pass it.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
elseif(ORBEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  # The layer's own invariant checks (PLAT_CHECK) run here too.
  add_compile_definitions(ORBEL_PLAT_CHECKS)
endif()

# orbel_library(NAME DIR [EXCLUDE regex...]): one static library from every .cpp/.c/.S below DIR.
# Files are found by glob so that adding a source file needs no edit here.
function(orbel_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LINK;INCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.c ${dir}/*.S)
  foreach(rx IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${rx}")
  endforeach()
  if(NOT srcs)
    # An interface library until the folder has sources of its own.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${ARG_INCLUDE})
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ORBEL_WARNINGS}>)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${ARG_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  # The program's libraries call each other both ways (the framework's bars play movies, the
  # globe asks the main window), so the linker goes round their group more than once.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
endfunction()
