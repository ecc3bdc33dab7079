# An empty home for one test run: cmake -DHOME=<folder> -P cmake/TestHome.cmake
if(NOT HOME)
  message(FATAL_ERROR "HOME not given")
endif()
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME}/.config ${HOME}/.cache ${HOME}/.local/share ${HOME}/.local/state ${HOME}/runtime ${HOME}/tmp)
# As the system makes a runtime folder: its owner's alone. The rest stays open
# to passing through: the print tests' CUPS filters run as another user.
file(CHMOD ${HOME}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
