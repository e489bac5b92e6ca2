# The warnings every target of ours compiles with. ZORVAN_WERROR (on in test.sh) makes any of
# them stop the build.
option(ZORVAN_WERROR "Treat compiler warnings as errors" OFF)
function(zorvan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(ZORVAN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
