# Every warning on everywhere; warnings stop the build only where asked (./test.sh, .ci/run
# and developer builds), so a newer compiler's new warning never stops a user's build.
option(TARVO_WERROR "Treat compiler warnings as errors (developer and CI builds)" OFF)
add_compile_options(-Wall -Wextra -Wpedantic)
if(TARVO_WERROR)
  add_compile_options(-Werror)
endif()
