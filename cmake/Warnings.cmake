# Every project target links this one interface target for its warning and sanitizer flags.
add_library(ondrix_warnings INTERFACE)
target_compile_options(ondrix_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(ONDRIX_WERROR)
    target_compile_options(ondrix_warnings INTERFACE -Werror)
endif()
if(ONDRIX_SANITIZE)
    target_compile_options(ondrix_warnings INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(ondrix_warnings INTERFACE -fsanitize=address,undefined)
endif()
