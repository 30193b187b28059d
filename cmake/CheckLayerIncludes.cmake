# cmake -DDIRS=a,b -DALLOWED=a,b,c -DSRC=<src dir> -DSTAMP=<file> -P CheckLayerIncludes.cmake
# The include root of a library (MobraLayers.cmake) finds only the folders it
# may use; this refuses, in the files of DIRS, the includes that would get
# around it or that it cannot tell apart:
#  - a path with "..", an absolute path, a macro or #include_next: they reach
#    any file;
#  - a folder of src/ that is not ALLOWED (a lower layer's root, which the
#    library gets with the lower library, may hold more than it uses);
#  - a folder later in DIRS than the file's own: the folders of one library
#    are its layers too, from the bottom up;
#  - a Qt header spelled with its module's folder (<QtWidgets/QWidget>):
#    spelled by its class (<QWidget>) it is found only where the module is
#    linked, so the layers below the widgets cannot reach a widget.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" DIRS "${DIRS}")
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
set(folders)
foreach(entry ${entries})
  if(IS_DIRECTORY ${SRC}/${entry})
    list(APPEND folders ${entry})
  endif()
endforeach()

set(bad "")
foreach(dir ${DIRS})
  list(FIND DIRS ${dir} level)
  file(GLOB files ${SRC}/${dir}/*.h ${SRC}/${dir}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      set(why "")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
        set(why "only \"file\" and <file> are taken")
      else()
        set(path "${CMAKE_MATCH_1}")
        if(path MATCHES "(^|/)\\.\\.(/|$)")
          set(why "a relative path")
        elseif(path MATCHES "^/")
          set(why "an absolute path")
        elseif(path MATCHES "(^|/)Qt[A-Za-z]+/")
          set(why "a Qt header by its module folder (name the class: <QWidget>)")
        elseif(path MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST folders)
          set(used ${CMAKE_MATCH_1})
          list(FIND DIRS ${used} usedLevel)
          if(NOT used IN_LIST ALLOWED)
            set(why "${used}/ is not a layer below")
          elseif(usedLevel GREATER level)
            set(why "${used}/ lies above ${dir}/")
          endif()
        endif()
      endif()
      if(why)
        file(RELATIVE_PATH rel ${SRC} ${f})
        string(STRIP "${line}" line)
        string(APPEND bad "\n  src/${rel}: ${line}: ${why}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "An include reaches above its layer:${bad}")
endif()
file(TOUCH ${STAMP})
