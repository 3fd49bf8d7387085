include_guard(GLOBAL)

# tess_add_self_check(target): after every link of target, tessarin-stamp
# writes the program file's check value into its check area, so that the
# program finds its file intact at start-up. The target must link the shell
# library (which holds the check area). See docs/self-check.md.
function(tess_add_self_check target)
  add_dependencies(${target} tessarin-stamp)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND $<TARGET_FILE:tessarin-stamp> $<TARGET_FILE:${target}>
    COMMENT "Stamping the check value into ${target}"
    VERBATIM)
endfunction()
