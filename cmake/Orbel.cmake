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

# The program's folders call each other both ways, as the program is designed: the framework's
# bars play movies and ask the main window, the globe, the charts, the pins and the quiz call the
# main window's menus, fonts and painting, and the main window calls all of them. So they are one
# library, orbel_program (orbel_program16 in the 16-bit build), made of one object library per
# folder; a folder's name (app, globe, ...) is that library, and a folder's LINK list names only
# what lies below the program: classlib, the layer and outside libraries. Nothing links in a
# circle, so no library is rescanned or repeated on a link line; orbel_check_link_graph() (end of
# the top CMakeLists) stops the configuration if a cycle comes back.
set(ORBEL_LINKED_FOLDERS app imaging media globe mainwin stats features game win16)
add_library(orbel_program STATIC)
target_include_directories(orbel_program PUBLIC ${CMAKE_SOURCE_DIR})
set(ORBEL_PROGRAM_LIBRARIES orbel_program platform)
if(ORBEL_WIN16_BUILD)
  add_library(orbel_program16 STATIC)
  target_include_directories(orbel_program16 PUBLIC ${CMAKE_SOURCE_DIR})
  # The 16-bit build's program over the layer, for orbelwin16 and the 16-bit test programs.
  set(ORBEL_WIN16_LIBRARIES orbel_program16 platform)
endif()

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

# orbel_library(NAME DIR [EXCLUDE regex...] [LINK lib...] [INCLUDE dir...]): one library from
# every .cpp/.c/.S below DIR, linked to what LINK names. Files are found by glob so that adding a
# source file needs no edit here. A program folder also gets NAME16, its 16-bit counterpart; the
# folders of ORBEL_LINKED_FOLDERS go into orbel_program (and orbel_program16).
function(orbel_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LINK;INCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.c ${dir}/*.S)
  foreach(rx IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${rx}")
  endforeach()
  if(name IN_LIST ORBEL_LINKED_FOLDERS)
    foreach(item IN LISTS ARG_LINK)
      string(REGEX REPLACE "^\\$<TARGET_NAME_IF_EXISTS:(.*)>$" "\\1" bare "${item}")
      if(bare IN_LIST ORBEL_LINKED_FOLDERS)
        message(FATAL_ERROR "${name} links ${bare}: the two are one library (orbel_program); "
                            "name only what lies below the program")
      endif()
    endforeach()
    orbel_program_folder(${name} "${srcs}" "${ARG_LINK}" "${ARG_INCLUDE}")
    return()
  endif()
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
endfunction()

# Splits a program folder's sources into those compiled once for both builds (OUT_SHARED) and
# those that test ORBEL_WIN16 and so are compiled once per build (OUT_BRANCHING). The folders that
# branch are listed in the global property ORBEL_WIN16_FOLDERS: their tests run a second time in
# the 16-bit build.
function(orbel_win16_split name srcs out_shared out_branching)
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
  if(branching)
    set_property(GLOBAL APPEND PROPERTY ORBEL_WIN16_FOLDERS ${name})
  endif()
  set(${out_shared} ${shared} PARENT_SCOPE)
  set(${out_branching} ${branching} PARENT_SCOPE)
endfunction()

# The shared sources of a folder as one object library, compiled with ORBEL_WIN16 poisoned.
function(orbel_win16_shared_objects target srcs include link)
  add_library(${target} OBJECT ${srcs})
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ORBEL_WARNINGS} -include
                         ${ORBEL_WIN16_POISON}>)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${include})
  target_link_libraries(${target} PRIVATE ${link})
endfunction()

# A folder of orbel_program: its objects go into the program library of each build, and NAME
# (NAME16) stands for that library. LINK names what lies below the program.
function(orbel_program_folder name srcs link include)
  set(shared)
  set(branching ${srcs})
  if(ORBEL_WIN16_BUILD)
    orbel_win16_split(${name} "${srcs}" shared branching)
  endif()
  set(link16)
  foreach(item IN LISTS link)
    orbel_win16_link_item("${item}" mapped)
    list(APPEND link16 "${mapped}")
  endforeach()
  if(shared)
    orbel_win16_shared_objects(${name}_shared "${shared}" "${include}" "${link}")
    target_link_libraries(orbel_program PRIVATE ${name}_shared)
    target_link_libraries(orbel_program16 PRIVATE ${name}_shared)
  endif()
  set(variants 32)
  if(ORBEL_WIN16_BUILD)
    set(variants 32 16)
  endif()
  foreach(variant IN LISTS variants)
    if(variant STREQUAL "32")
      if(name STREQUAL "win16")
        continue()  # the 16-bit build's own functions exist only there
      endif()
      set(target ${name})
      set(program orbel_program)
      set(target_link ${link})
    else()
      if(name STREQUAL "win16")
        set(target win16)
      else()
        set(target ${name}16)
      endif()
      set(program orbel_program16)
      set(target_link ${link16})
    endif()
    if(branching)
      add_library(${target}_objects OBJECT ${branching})
      target_compile_options(${target}_objects PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ORBEL_WARNINGS}>)
      target_include_directories(${target}_objects PUBLIC ${CMAKE_SOURCE_DIR} ${include})
      target_link_libraries(${target}_objects PRIVATE ${target_link})
      if(variant STREQUAL "16")
        target_compile_definitions(${target}_objects PRIVATE ORBEL_WIN16=1)
      endif()
      target_link_libraries(${program} PRIVATE ${target}_objects)
    endif()
    target_include_directories(${program} PUBLIC ${include})
    target_link_libraries(${program} PUBLIC ${target_link})
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${program})
  endforeach()
endfunction()

# NAME (32-bit) and NAME16 from one object library of the shared sources plus, in each build, its
# own compilation of the sources that branch: a program folder below orbel_program (classlib).
function(orbel_library_both_builds name srcs link include)
  orbel_win16_split(${name} "${srcs}" shared branching)
  set(link16)
  foreach(item IN LISTS link)
    orbel_win16_link_item("${item}" mapped)
    list(APPEND link16 "${mapped}")
  endforeach()
  set(objects)
  if(shared)
    orbel_win16_shared_objects(${name}_shared "${shared}" "${include}" "${link}")
    set(objects $<TARGET_OBJECTS:${name}_shared>)
  endif()
  foreach(variant IN ITEMS 32 16)
    if(variant STREQUAL "32")
      set(target ${name})
      set(target_link ${link})
    else()
      set(target ${name}16)
      set(target_link ${link16})
    endif()
    add_library(${target} STATIC ${objects} ${branching})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ORBEL_WARNINGS}>)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${include})
    target_link_libraries(${target} PUBLIC ${target_link})
    if(variant STREQUAL "16")
      target_compile_definitions(${target} PRIVATE ORBEL_WIN16=1)
    endif()
  endforeach()
endfunction()

# orbel_check_link_graph(): stops the configuration when the libraries' link lists close a cycle
# (A links B links ... links A), naming it. Called once every folder is added.
function(orbel_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    orbel_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets TARGET names in its link lists, generator expressions taken off.
function(orbel_link_targets target out)
  get_target_property(type ${target} TYPE)
  set(items)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(items ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  set(found)
  foreach(item IN LISTS items interface)
    string(REGEX REPLACE "^\\$<(LINK_ONLY|TARGET_NAME_IF_EXISTS):(.*)>$" "\\2" item "${item}")
    if(item AND NOT item MATCHES "[$<>]" AND TARGET ${item})
      list(APPEND found ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Depth first from TARGET; PATH is the chain that led here. A target once finished is marked in
# the global property ORBEL_LINK_DONE.
function(orbel_link_visit target path)
  get_property(done GLOBAL PROPERTY ORBEL_LINK_DONE)
  if(target IN_LIST done)
    return()
  endif()
  if(target IN_LIST path)
    list(FIND path ${target} at)
    list(SUBLIST path ${at} -1 cycle)
    list(APPEND cycle ${target})
    list(JOIN cycle " -> " text)
    message(FATAL_ERROR "The libraries link in a circle: ${text}")
  endif()
  list(APPEND path ${target})
  orbel_link_targets(${target} next)
  foreach(item IN LISTS next)
    orbel_link_visit(${item} "${path}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ORBEL_LINK_DONE ${target})
endfunction()

function(orbel_check_link_graph)
  orbel_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set_property(GLOBAL PROPERTY ORBEL_LINK_DONE)
  foreach(target IN LISTS targets)
    get_target_property(imported ${target} IMPORTED)
    if(NOT imported)
      orbel_link_visit(${target} "")
    endif()
  endforeach()
endfunction()
