# Every program looks for the browser module in ../${TAVRIN_BROWSER_MODULE_DIR} from its own folder, where
# `cmake --install` and the package put it; nothing of the build tree is compiled into a
# program. In the build tree that place holds a link to the built module for each program that
# links the Qt backend, made by the target tavrin_browser_links.
function(tavrin_targets_below dir result)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tavrin_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(tavrin_link_browser_module)
  if(NOT TARGET tavrin_browser)
    return()
  endif()
  tavrin_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(folders "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND "tavrin_toolkit_qt" IN_LIST links)
      list(APPEND folders "$<TARGET_FILE_DIR:${target}>/../${TAVRIN_BROWSER_MODULE_DIR}")
    endif()
  endforeach()
  set(commands "")
  foreach(folder IN LISTS folders)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
                         COMMAND ${CMAKE_COMMAND} -E create_symlink "$<TARGET_FILE:tavrin_browser>"
                                 "${folder}/$<TARGET_FILE_NAME:tavrin_browser>")
  endforeach()
  add_custom_target(tavrin_browser_links ALL ${commands} DEPENDS tavrin_browser VERBATIM)
endfunction()
