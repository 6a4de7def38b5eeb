# The include rules that no include folder can enforce, checked on the sources
# of one folder: no "../" climbs anywhere in an include's path (not even
# "hud/../run/..." through a folder in view), SDL, SQLite and Box2D named only
# in platform/'s own .cpp files and private headers (`*_impl.h`), and those
# private headers included only inside platform/. Sets `out` to the problems
# found, one a line.
#
# Also runs as a script (the test suite feeds it a folder that breaks the rules):
#   cmake -DROOT=<source root> -DDIR=<folder> -P cmake/CheckIncludes.cmake
function(burger_check_includes root dir out)
  file(GLOB_RECURSE files ${root}/${dir}/*.cpp ${root}/${dir}/*.h)
  set(problems "")
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "include[ \t]*[\"<]([^\">]*/)?\\.\\./")
        string(APPEND problems "${f}: ${line}: include \"<folder>/<file>.h\" of a library it links, never a \"../\" climb\n")
      elseif(line MATCHES "include[ \t]*<(SDL|SDL2/|box2d/|sqlite3)" AND NOT (dir STREQUAL "platform" AND f MATCHES "(\\.cpp|_impl\\.h)$"))
        string(APPEND problems "${f}: ${line}: SDL, SQLite and Box2D are platform/'s own; go through its classes\n")
      elseif(line MATCHES "include[ \t]*\"platform/[^\"]*_impl\\.h\"" AND NOT dir STREQUAL "platform")
        string(APPEND problems "${f}: ${line}: platform/'s *_impl.h headers are its private ones\n")
      endif()
    endforeach()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DIR)
  burger_check_includes(${ROOT} ${DIR} problems)
  if(problems)
    message(NOTICE "${problems}")  # unwrapped, one problem a line
    message(FATAL_ERROR "${DIR}: the include rules are broken")
  endif()
endif()
