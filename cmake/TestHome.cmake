# An empty home for one test run: cmake -DHOME=<folder> -P cmake/TestHome.cmake
if(NOT HOME)
  message(FATAL_ERROR "HOME not given")
endif()
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME}/.config ${HOME}/.cache ${HOME}/.local/share ${HOME}/.local/state ${HOME}/runtime ${HOME}/tmp)
# As the system makes a runtime folder: its owner's alone.
file(CHMOD ${HOME} ${HOME}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
