# Each layer's sources find the headers of their own layer and of the layers
# below it, and no others.  A layer's include root is a folder in the build
# tree, layers/<layer>/, that holds links to the layer's source folders (the
# sources keep their "platform/Paths.h" form): "app/Controller.h" is found by
# whatever links klavolo_app and by nothing below it.  The logic layer's root
# is logic/ itself, and it links neither Qt Widgets nor an OS library, so
# <QWidget> is not found there either.

# klavolo_layer_root(<target> <layer> <name>=<source folder>...): makes
# layers/<layer>/<name> a link to each source folder and gives <target> the
# root as a public include folder.
function(klavolo_layer_root target layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(entry ${ARGN})
    string(REPLACE "=" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 folder)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
