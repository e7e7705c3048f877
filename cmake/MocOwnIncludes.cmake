# moc follows the #include lines of what it reads, to learn their macros.
# Given Qt's include folders it reads the whole of Qt that a source includes
# (a <QtTest> is most of QtCore): some 8 s of CPU for each test source, for
# nothing, since moc knows Qt's own macros itself.  The tests', fuzz replays'
# and benchmarks' moc runs through a wrapper that hands moc the include
# folders of the sources and of the build tree only; what it writes is the
# same.  The layers keep the whole of moc's view: a class that implements a
# Qt interface (Q_INTERFACES) needs moc to have read Qt's declaration of it.
#
# klavolo_moc_own_includes(folder...): every target with AUTOMOC in these
# folders and the folders below them; called once all of them are defined.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/moc-own-includes
     CONTENT "#!/bin/sh
# moc with only the include folders under ${CMAKE_SOURCE_DIR} and ${CMAKE_BINARY_DIR}.
for argument do
  shift
  case \$argument in
    \"-I${CMAKE_SOURCE_DIR}\"|\"-I${CMAKE_SOURCE_DIR}/\"*|\"-I${CMAKE_BINARY_DIR}\"|\"-I${CMAKE_BINARY_DIR}/\"*) set -- \"\$@\" \"\$argument\" ;;
    -I*) ;;
    *) set -- \"\$@\" \"\$argument\" ;;
  esac
done
exec \"$<TARGET_FILE:Qt6::moc>\" \"\$@\"
"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(klavolo_moc_own_includes)
  set(folders ${ARGN})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc-own-includes)
      endif()
    endforeach()
    get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${below})
  endwhile()
endfunction()
