# The include rule: a bare "x.h" names a file of the including file's own folder;
# every other quoted include is written from the repository root. Inside core/
# and shell/ an include may not run up a floor (docs/LAYOUT.md, "Floors").
# With -DLINKS=<file> (written at configure time by orvo_write_link_map) an
# include from one library's folder into another's needs that library among the
# includer's link dependencies; a library's tests/ may also use what its tests
# link. A header with no .cpp of its name beside it compiles only into its
# includers, so its own includes are theirs to answer for; the header-only
# helpers of testing/ serve any library's tests without a link.
# Run: cmake -DROOT=<repository> [-DLINKS=<file>] -P cmake/CheckIncludes.cmake

cmake_policy(SET CMP0057 NEW)

# Floors of each library, lowest first. Folders of one floor may use each other.
set(_floors_core "types lists controls domain" "functions system data session registry" "security")
set(_floors_shell "base" "dialogs frames" "trees users" "lookups import preview" "startup browser devbench")
# Files that sit on another floor than their folder's (path without extension,
# floor number). Each is to move to a folder of its floor once its includers in
# other libraries can follow.
set(_placed
  "core/system/un_Paths=0"
  "core/domain/un_OrvoID=1" "core/domain/un_AuditEntries=1" "core/domain/un_CopyProcedures=1" "core/domain/un_DomainObjectFactory=1"
  "core/types/un_Types_items=1" "core/domain/un_NullDateTime.cpp=1"
  "shell/dialogs/fm_DebugInfo=0" "shell/frames/un_DbGridColumnSelector=0" "shell/startup/un_Application=0"
  "shell/users/un_UserViewPermissionsGroups=0" "shell/users/dm_UserGroupPermissions=0"
  "shell/frames/fr_SelectDepartment=2")

# The floor of a file of core/ or shell/ in _out; empty for any other file.
# A folder's *Init.cpp registers its windows into the main window and so sits
# on the top floor.
function(_floor_of path out)
  set(${out} "" PARENT_SCOPE)
  if(NOT path MATCHES "^(core|shell)/([a-z]+)/")
    return()
  endif()
  set(_lib ${CMAKE_MATCH_1})
  set(_folder ${CMAKE_MATCH_2})
  list(LENGTH _floors_${_lib} _n)
  math(EXPR _top "${_n} - 1")
  string(REGEX REPLACE "\\.(h|cpp)$" "" _stem "${path}")
  foreach(p IN LISTS _placed)
    string(REPLACE "=" ";" _pair "${p}")
    list(GET _pair 0 _where)
    list(GET _pair 1 _floor)
    if(_where STREQUAL _stem OR _where STREQUAL path)
      set(${out} ${_floor} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(path MATCHES "Init\\.cpp$")
    set(${out} ${_top} PARENT_SCOPE)
    return()
  endif()
  set(_i 0)
  foreach(fl IN LISTS _floors_${_lib})
    string(REPLACE " " ";" _members "${fl}")
    if(_folder IN_LIST _members)
      set(${out} ${_i} PARENT_SCOPE)
      return()
    endif()
    math(EXPR _i "${_i} + 1")
  endforeach()
endfunction()

set(_lib_folders)
if(LINKS)
  include(${LINKS})
  # Deepest first, so that a library nested in another's folder is its own.
  list(SORT _lib_folders ORDER DESCENDING)
endif()

# True in _out when path is a header with no .cpp of its name beside it.
function(_header_only path out)
  set(${out} FALSE PARENT_SCOPE)
  if(path MATCHES "\\.h$")
    string(REGEX REPLACE "\\.h$" ".cpp" _cpp "${path}")
    if(NOT EXISTS ${ROOT}/${_cpp})
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

# The library folder a file belongs to in _out (empty outside every library).
function(_library_of path out)
  set(${out} "" PARENT_SCOPE)
  foreach(d IN LISTS _lib_folders)
    string(LENGTH "${d}/" _len)
    string(SUBSTRING "${path}" 0 ${_len} _head)
    if(_head STREQUAL "${d}/")
      set(${out} ${d} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE ${ROOT}
  ${ROOT}/*.h ${ROOT}/*.cpp)
set(_bad)
foreach(f IN LISTS _files)
  if(f MATCHES "^(build|cmake/|\\.)")
    continue()
  endif()
  get_filename_component(_dir ${ROOT}/${f} DIRECTORY)
  file(RELATIVE_PATH _reldir ${ROOT} ${_dir})
  _floor_of(${f} _from)
  _library_of(${f} _from_folder)
  _header_only(${f} _from_header_only)
  if(_from_header_only)
    set(_from_folder "")
  endif()
  set(_may_link)
  if(_from_folder)
    set(_may_link ${_links_${_from_folder}})
    if(f MATCHES "^${_from_folder}/tests/" AND DEFINED "_links_${_from_folder}/tests")
      set(_may_link ${_links_${_from_folder}/tests})
    endif()
  endif()
  file(STRINGS ${ROOT}/${f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(l IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" _inc "${l}")
    if(_inc MATCHES "\\.moc$")
      continue()
    endif()
    if(_inc MATCHES "/")
      if(NOT EXISTS ${ROOT}/${_inc})
        list(APPEND _bad "${f}: \"${_inc}\" is not a path from the repository root")
        continue()
      endif()
      set(_target ${_inc})
    elseif(NOT EXISTS ${_dir}/${_inc})
      list(APPEND _bad "${f}: \"${_inc}\" is not in its folder; write it from the repository root")
      continue()
    else()
      set(_target ${_reldir}/${_inc})
    endif()
    if(_from_folder)
      _library_of(${_target} _to_folder)
      _header_only(${_target} _to_header_only)
      if(_to_folder STREQUAL "testing" AND _to_header_only AND f MATCHES "/tests/")
        set(_to_folder "")
      endif()
      if(_to_folder AND NOT _to_folder STREQUAL _from_folder AND NOT _to_folder IN_LIST _may_link)
        list(APPEND _bad "${f}: \"${_inc}\" is in ${_to_folder}/, a library that ${_from_folder}/ does not link")
      endif()
    endif()
    string(REGEX MATCH "^[a-z]+/" _from_lib "${f}")
    string(REGEX MATCH "^[a-z]+/" _to_lib "${_target}")
    if(NOT _from STREQUAL "" AND _from_lib STREQUAL _to_lib)
      _floor_of(${_target} _to)
      if(NOT _to STREQUAL "" AND _to GREATER _from)
        list(APPEND _bad "${f}: \"${_inc}\" is on floor ${_to}, above the includer's floor ${_from}")
      endif()
    endif()
  endforeach()
endforeach()
if(_bad)
  list(JOIN _bad "\n" _msg)
  message(FATAL_ERROR "${_msg}")
endif()
message(STATUS "include rule holds")
