# The program starts without the libraries it loads at their first call: none
# of them may be among the libraries its binary names (a direct link to one of
# them would bring it, and all it pulls in, back to every start).
# Run: cmake -DPROGRAM=<the program's binary> -P cmake/CheckStartLibraries.cmake
execute_process(COMMAND objdump -p ${PROGRAM} OUTPUT_VARIABLE _dyn RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "objdump cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" _needed "${_dyn}")
set(_late libcurl libodbc libzip libxlsxwriter libfreexl libsqlite3 libcrypto libssl libcpp-httplib libQt6PrintSupport)
set(_found)
foreach(n IN LISTS _needed)
  foreach(l IN LISTS _late)
    if(n MATCHES "NEEDED +${l}\\.so")
      list(APPEND _found ${l})
    endif()
  endforeach()
endforeach()
if(_found)
  message(FATAL_ERROR "The program's binary links ${_found} directly; they are to be loaded at their first call.")
endif()
message(STATUS "${PROGRAM}: none of the late libraries is linked directly")
