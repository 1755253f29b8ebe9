# Precompiled headers: three shared sets (logic, windows, tests), each compiled once in a
# carrier library and reused by every target of its kind. Parsing the Qt headers is most of a
# source file's compile time here.
option(QUORVEL_PCH "Compile the shared Qt headers once per kind of target" ON)

function(quorvel_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    quorvel_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A carrier compiles a set once. Libraries are compiled position-independent (-fPIC) and
# programs as position-independent executables (-fPIE); a precompiled header serves only
# the one it was made with, so programs have their own carrier.
function(quorvel_pch_carrier name type header)
  if(type STREQUAL "EXECUTABLE")
    add_executable(${name} ${PROJECT_SOURCE_DIR}/cmake/pch/carrier_main.cpp)
  else()
    add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/empty.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header})
endfunction()

# Gives every C++ target of the Qt-based folders the set of its kind. Targets whose sources are
# plain C++ (the template library and its analysis) are left alone.
function(quorvel_apply_precompiled_headers)
  if(NOT QUORVEL_PCH)
    return()
  endif()
  quorvel_pch_carrier(quorvel_pch_core STATIC_LIBRARY core.h Qt6::Core)
  quorvel_pch_carrier(quorvel_pch_widgets STATIC_LIBRARY widgets.h Qt6::Widgets)
  if(TARGET GTest::gtest)
    quorvel_pch_carrier(quorvel_pch_tests EXECUTABLE tests.h Qt6::Widgets GTest::gtest)
  endif()

  # A set serves only targets that define at least the Qt module macros (QT_WIDGETS_LIB …) of
  # its carrier: every Quorvel test links the widgets through its test support; the editor's
  # tests do not all do so and keep their own headers.
  set(folders quorvel stenvo/editor)
  if(QUORVEL_BUILD_TESTS)
    list(APPEND folders tests/quorvel)
  endif()
  foreach(folder ${folders})
    quorvel_targets_below(${PROJECT_SOURCE_DIR}/${folder} targets)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(dir ${target} SOURCE_DIR)
      set(kind core)
      if(dir MATCHES "/(ui|app)(/|$)")
        set(kind widgets)
      endif()
      if(type STREQUAL "STATIC_LIBRARY")
        target_precompile_headers(${target} REUSE_FROM quorvel_pch_${kind})
      elseif(dir MATCHES "/tests/" AND TARGET quorvel_pch_tests)
        target_precompile_headers(${target} REUSE_FROM quorvel_pch_tests)
      else()
        # Other programs are few and mostly one file: only a large one gets a set of its own.
        get_target_property(sources ${target} SOURCES)
        list(LENGTH sources count)
        if(count GREATER 3)
          target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
