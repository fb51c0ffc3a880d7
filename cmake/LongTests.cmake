# The long runs, as tests of their own label: the browser build in headless
# Chromium, the kill test and the sanitised soak, and the fuzzers. Each builds
# what it needs (its own tree where it has one), so `ctest --preset long` runs
# them all; CI runs them with the same figures as these.
add_test(NAME web.Browser COMMAND ${CMAKE_SOURCE_DIR}/scripts/test web)
add_test(NAME reliability.KillsAndSoak COMMAND ${CMAKE_SOURCE_DIR}/scripts/reliability 100 300)
add_test(NAME fuzz.EveryTarget COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz 60)
set_tests_properties(web.Browser PROPERTIES LABELS web TIMEOUT 1800)
set_tests_properties(reliability.KillsAndSoak PROPERTIES LABELS reliability TIMEOUT 1800)
set_tests_properties(fuzz.EveryTarget PROPERTIES LABELS fuzz TIMEOUT 1200)
# The first two build in build/default (the icons, the kill test): one at a time.
set_tests_properties(web.Browser reliability.KillsAndSoak PROPERTIES RESOURCE_LOCK build-default)
