# What the install puts on the desktop, checked on a real install into a temporary prefix,
# and the .deb built by CPack. Both run the shell scripts beside this file.
find_program(BASH_PROGRAM bash REQUIRED)
add_test(NAME install
         COMMAND ${BASH_PROGRAM} ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${PROJECT_BINARY_DIR}
                 ${PROJECT_SOURCE_DIR}/tests/data/legacy/legacy-current.mdb)
add_test(NAME deb_package
         COMMAND ${BASH_PROGRAM} ${CMAKE_CURRENT_LIST_DIR}/check_deb.sh ${PROJECT_BINARY_DIR})
set_tests_properties(install deb_package PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
# Both install the same build; one at a time.
set_tests_properties(install deb_package PROPERTIES RESOURCE_LOCK arcavo_install)
