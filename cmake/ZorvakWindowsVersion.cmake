# zorvak_windows_version(VARIABLE): the file and product version as Windows shows it, the minor
# number in two digits: "1.00" for project() version 1.0.0.
function(zorvak_windows_version variable)
    set(minor "${PROJECT_VERSION_MINOR}")
    if(minor LESS 10)
        set(minor "0${minor}")
    endif()
    set(${variable} "${PROJECT_VERSION_MAJOR}.${minor}" PARENT_SCOPE)
endfunction()
