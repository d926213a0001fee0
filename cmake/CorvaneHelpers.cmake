# Shared build helpers: one place for how tests, benchmarks and QML feature modules are declared.

# corvane_add_test(<name> SOURCES <files...> [LIBRARIES <targets...>] [LABELS <labels...>] [TIMEOUT <s>])
# Builds one QtTest executable and registers it with CTest under <name>, headless.
function(corvane_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE corvane_test_support Qt6::Test ${ARG_LIBRARIES})
    # Tests are compiled without optimisation: the code under test keeps the project's flags, and the
    # optimiser would otherwise take a third of the whole build.
    target_compile_options(${name} PRIVATE -O0)
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # Slower builds (the sanitizer run) stretch every limit alike.
    if(CORVANE_TEST_TIMEOUT_FACTOR)
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${CORVANE_TEST_TIMEOUT_FACTOR}")
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        LABELS "${ARG_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;LC_ALL=C.UTF-8;${ARG_ENVIRONMENT}")
endfunction()

# corvane_add_bench(<name> SOURCES <files...> [LIBRARIES <targets...>])
# Benchmarks print their figures; they are built with the project and run by hand.
function(corvane_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
endfunction()

# corvane_add_qml_module(<target> URI <uri> [OUTSIDE_APP] [SOURCES ...] [QML_FILES ...] [RESOURCES ...]
#                        [LIBRARIES ...])
# One static library per UI area with its C++ types and QML files; the app library links it whole
# so the module's type and resource registrations are never dropped by the linker. OUTSIDE_APP: another
# library links it whole instead.
function(corvane_add_qml_module target)
    cmake_parse_arguments(ARG "OUTSIDE_APP" "URI" "SOURCES;QML_FILES;RESOURCES;LIBRARIES" ${ARGN})
    qt_add_library(${target} STATIC)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    corvane_qml_output_dir(${ARG_URI} output_dir)
    qt_add_qml_module(${target}
        URI ${ARG_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        OUTPUT_DIRECTORY ${output_dir}
        NO_PLUGIN
        SOURCES ${ARG_SOURCES}
        QML_FILES ${ARG_QML_FILES}
        RESOURCES ${ARG_RESOURCES})
    corvane_qml_bytecode_only(${target})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC corvane_core Qt6::Quick Qt6::QuickControls2 ${ARG_LIBRARIES})
    if(NOT ARG_OUTSIDE_APP)
        set_property(GLOBAL APPEND PROPERTY CORVANE_QML_MODULES ${target})
    endif()
endfunction()

# corvane_qml_output_dir(<uri> <out-var>): the build-tree folder of a QML module, named after its URI.
function(corvane_qml_output_dir uri out_var)
    string(REPLACE "." "/" path ${uri})
    set(${out_var} ${CMAKE_BINARY_DIR}/qml/${path} PARENT_SCOPE)
endfunction()

# corvane_qml_bytecode_only(<target>): QML is compiled to byte code only. Translating bindings to C++ and
# compiling that costs minutes of build time for views whose bindings are cheap.
function(corvane_qml_bytecode_only target)
    set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
endfunction()

# corvane_generate_core_sources(<name> SCRIPT <py> TABLE <json> TEMPLATE <h.in> OUTPUTS <files...>)
# Runs a table generator (cmake/generator_support.py) into build/generated/core/<area>/ and makes
# corvane_core, its moc and its QML type registration wait for the files. <name> names the driving target.
function(corvane_generate_core_sources name)
    cmake_parse_arguments(ARG "" "SCRIPT;TABLE;TEMPLATE" "OUTPUTS" ${ARGN})
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    file(RELATIVE_PATH area ${CMAKE_SOURCE_DIR}/app ${CMAKE_CURRENT_SOURCE_DIR})
    set(output_dir ${CMAKE_BINARY_DIR}/generated/${area})
    list(TRANSFORM ARG_OUTPUTS PREPEND ${output_dir}/ OUTPUT_VARIABLE outputs)
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCRIPT}
            --table ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_TABLE}
            --header-template ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_TEMPLATE}
            --output-dir ${output_dir}
        DEPENDS ${ARG_SCRIPT} ${ARG_TABLE} ${ARG_TEMPLATE} ${CMAKE_SOURCE_DIR}/cmake/generator_support.py
        COMMENT "Generating ${ARG_OUTPUTS} from ${ARG_TABLE}"
        VERBATIM)
    # The rule belongs to the calling folder while corvane_core is declared above it, so a target drives it.
    add_custom_target(${name} DEPENDS ${outputs})
    add_dependencies(corvane_core ${name})
    set_property(TARGET corvane_core APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${name})
    target_sources(corvane_core PRIVATE ${outputs})
    # Callers include "core/<area>/<file>"; the QML type registration includes it by bare name.
    target_include_directories(corvane_core PUBLIC ${CMAKE_BINARY_DIR}/generated PRIVATE ${output_dir})
endfunction()

# corvane_bind_locally(<target>): a shared library calls its own functions without asking the dynamic
# loader, so starting the program resolves far fewer symbols. Every caller is position-independent code
# (Qt requires it), so a function's address is the same seen from inside the library and from outside.
function(corvane_bind_locally target)
    target_link_options(${target} PRIVATE -Wl,-O1 -Wl,-Bsymbolic-functions)
endfunction()
