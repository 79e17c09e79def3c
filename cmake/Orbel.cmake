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

# The 16-bit build (orbelwin16) is the program's folders compiled a second time with ORBEL_WIN16,
# on the layer's "win16" profile. Only the sources that test ORBEL_WIN16 are compiled twice: the
# rest of each folder is one object library that both builds archive. A header must therefore read
# the same in both builds, and the shared sources are compiled with ORBEL_WIN16 poisoned, so that
# a branch in a header, or in a source that was not yet seen to branch (rerun cmake), stops the
# build instead of making the two builds disagree on a class.
option(ORBEL_WIN16_BUILD "Build the 16-bit build's libraries and tests beside the 32-bit ones" ON)
if(ORBEL_FUZZ)
  set(ORBEL_WIN16_BUILD OFF)  # the fuzz targets read files; the 16-bit build reads them alike
endif()
set(ORBEL_PROGRAM_FOLDERS classlib app imaging media globe mainwin stats features game win16)
set(ORBEL_WIN16_POISON ${CMAKE_CURRENT_LIST_DIR}/win16_poison.h)

# The 16-bit counterpart of one entry of a LINK list: a program folder's library becomes its
# 16-bit library, also inside $<TARGET_NAME_IF_EXISTS:...>; anything else is kept.
function(orbel_win16_link_item item out)
  foreach(folder IN LISTS ORBEL_PROGRAM_FOLDERS)
    if(folder STREQUAL "win16")
      continue()  # the 16-bit build's own folder has no 32-bit library to map from
    endif()
    if(item STREQUAL folder)
      set(${out} ${folder}16 PARENT_SCOPE)
      return()
    endif()
    if(item STREQUAL "$<TARGET_NAME_IF_EXISTS:${folder}>")
      set(${out} "$<TARGET_NAME_IF_EXISTS:${folder}16>" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} ${item} PARENT_SCOPE)
endfunction()

# orbel_library(NAME DIR [EXCLUDE regex...]): one static library from every .cpp/.c/.S below DIR.
# Files are found by glob so that adding a source file needs no edit here. A program folder also
# gets NAME16, its 16-bit library, linked against the 16-bit libraries of the folders it names.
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
  if(ORBEL_WIN16_BUILD AND name IN_LIST ORBEL_PROGRAM_FOLDERS)
    orbel_library_both_builds(${name} "${srcs}" "${ARG_LINK}" "${ARG_INCLUDE}")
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

# NAME (32-bit) and NAME16 from one object library of the shared sources plus, in each build, its
# own compilation of the sources that branch. The folders that branch are listed in the global
# property ORBEL_WIN16_FOLDERS: their tests run a second time in the 16-bit build.
function(orbel_library_both_builds name srcs link include)
  set(shared)
  set(branching)
  foreach(src IN LISTS srcs)
    file(STRINGS ${src} hits REGEX "ORBEL_WIN16")
    if(hits OR name STREQUAL "win16")
      list(APPEND branching ${src})
    else()
      list(APPEND shared ${src})
    endif()
  endforeach()
  set(link16)
  foreach(item IN LISTS link)
    orbel_win16_link_item("${item}" mapped)
    list(APPEND link16 "${mapped}")
  endforeach()
  if(NOT name STREQUAL "win16")
    list(APPEND link16 "$<TARGET_NAME_IF_EXISTS:win16>")
  endif()
  set(objects)
  if(shared)
    add_library(${name}_shared OBJECT ${shared})
    target_compile_options(${name}_shared PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ORBEL_WARNINGS} -include
                           ${ORBEL_WIN16_POISON}>)
    target_include_directories(${name}_shared PUBLIC ${CMAKE_SOURCE_DIR} ${include})
    # Only what is not a program library: a link to one would close a cycle through an object
    # library, and every program library's own usage is the source folder.
    set(outside)
    foreach(item IN LISTS link)
      orbel_win16_link_item("${item}" mapped)
      if(mapped STREQUAL item AND NOT item MATCHES "^win16$")
        list(APPEND outside "${item}")
      endif()
    endforeach()
    target_link_libraries(${name}_shared PRIVATE ${outside})
    set(objects $<TARGET_OBJECTS:${name}_shared>)
  endif()
  foreach(variant IN ITEMS 32 16)
    if(variant STREQUAL "32")
      set(target ${name})
      set(target_link ${link})
      if(name STREQUAL "win16")
        continue()  # the 16-bit build's own functions exist only there
      endif()
    elseif(name STREQUAL "win16")
      set(target win16)
      set(target_link ${link16})
    else()
      set(target ${name}16)
      set(target_link ${link16})
    endif()
    add_library(${target} STATIC ${objects} ${branching})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ORBEL_WARNINGS}>)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${include})
    target_link_libraries(${target} PUBLIC ${target_link})
    set_property(TARGET ${target} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
    if(variant STREQUAL "16")
      target_compile_definitions(${target} PRIVATE ORBEL_WIN16=1)
    endif()
  endforeach()
  if(branching)
    set_property(GLOBAL APPEND PROPERTY ORBEL_WIN16_FOLDERS ${name})
  endif()
endfunction()

# The program's libraries, for the test support and the stand-ins that reach into all of them.
set(ORBEL_PROGRAM_LIBRARIES
    app classlib imaging media globe features $<TARGET_NAME_IF_EXISTS:mainwin> $<TARGET_NAME_IF_EXISTS:stats>
    $<TARGET_NAME_IF_EXISTS:game> platform)

# orbel_pending_standins(NAME): an object library NAME of the stand-ins that the main window's
# code still calls (the subsystems still to come, in tests/support/pending/, and the list-filling
# and picon stand-ins beside the tests' other doubles), for programs outside tests/ that reach the
# program's libraries: the benchmarks and the fuzz targets. No target is made when there are none.
function(orbel_pending_standins name)
  file(GLOB standins CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/pending/*.cpp)
  foreach(standin globe_placenav_double media_mainwin_double)
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/support/${standin}.cpp)
      list(APPEND standins ${CMAKE_SOURCE_DIR}/tests/support/${standin}.cpp)
    endif()
  endforeach()
  if(NOT standins)
    return()
  endif()
  add_library(${name} OBJECT ${standins})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ORBEL_PROGRAM_LIBRARIES})
endfunction()
