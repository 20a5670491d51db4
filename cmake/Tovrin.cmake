# Helpers of the build.

set(TOVRIN_ALL_LIBS "" CACHE INTERNAL "")
set(TOVRIN_CLIENT_LIBS "" CACHE INTERNAL "")

# tovrin_library(name folder deps... [EXCLUDE files...])
# A static library from every .cpp/.h/.qrc below the folder.
function(tovrin_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${ex})
  endforeach()
  # a folder without sources yet still gives a library, so dependants link
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// empty\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_UNPARSED_ARGUMENTS})
  set(TOVRIN_ALL_LIBS ${TOVRIN_ALL_LIBS} ${name} CACHE INTERNAL "")
  if(name MATCHES "^tovrin_client_")
    set(TOVRIN_CLIENT_LIBS ${TOVRIN_CLIENT_LIBS} ${name} CACHE INTERNAL "")
  endif()
endfunction()

# Pages, forms and procedures register themselves from static initialisers,
# so executables take the whole of the libraries they link (GNU ld: a later
# plain mention of the same archive then adds nothing).
function(tovrin_link_whole target)
  set(files "")
  foreach(lib ${ARGN})
    list(APPEND files $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_options(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
