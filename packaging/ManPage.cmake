# cmake -DTESMOR_EXE=tesmor -DTEMPLATE=tesmor.1.in -DOUTPUT=tesmor.1 -P ManPage.cmake
#
# Writes the manual page from the template, with the synopsis and the options
# taken from what `tesmor --help` prints:
#   Usage: tesmor [FILE]            the first synopsis line
#          tesmor --recover         further synopsis lines, up to a blank line
#   (blank)
#     --export OUT     text         an option: two spaces, the option, two or
#                      more text    more spaces and its text; deeper lines go on
#                                   with the text of the option above
foreach(var TESMOR_EXE TEMPLATE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND ${TESMOR_EXE} --help OUTPUT_VARIABLE help RESULT_VARIABLE help_rc)
execute_process(COMMAND ${TESMOR_EXE} --version OUTPUT_VARIABLE version RESULT_VARIABLE version_rc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT help_rc EQUAL 0 OR NOT version_rc EQUAL 0 OR NOT version MATCHES "^Tesmor ([^ ]+)$")
  message(FATAL_ERROR "ManPage.cmake: ${TESMOR_EXE} --help/--version failed (${help_rc}, ${version_rc}: ${version})")
endif()
set(TESMOR_VERSION ${CMAKE_MATCH_1})

# One roff-safe text: backslashes and hyphens escaped, a leading dot or quote defused.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The help is split into lines by hand: list splitting would break at its
# semicolons and brackets.
set(synopsis "")
set(options "")
set(in_usage TRUE)
set(seen_option FALSE)
string(APPEND help "\n")
while(NOT help STREQUAL "")
  string(FIND "${help}" "\n" eol)
  string(SUBSTRING "${help}" 0 ${eol} line)
  math(EXPR next "${eol} + 1")
  string(SUBSTRING "${help}" ${next} -1 help)
  if(in_usage)
    if(line MATCHES "^ *$")
      set(in_usage FALSE)
    elseif(line MATCHES "^(Usage:)? +(tesmor.*)$")
      roff_text(text "${CMAKE_MATCH_2}")
      string(APPEND synopsis ".br\n${text}\n")
    else()
      message(FATAL_ERROR "ManPage.cmake: unexpected usage line: ${line}")
    endif()
  elseif(line MATCHES "^  ([^ ].*[^ ]) [ ]+([^ ].*)$")
    roff_text(tag "${CMAKE_MATCH_1}")
    roff_text(text "${CMAKE_MATCH_2}")
    string(APPEND options ".TP\n.B ${tag}\n${text}\n")
    set(seen_option TRUE)
  elseif(seen_option AND line MATCHES "^   +([^ ].*)$")
    roff_text(text "${CMAKE_MATCH_1}")
    string(APPEND options "${text}\n")
  elseif(NOT line MATCHES "^ *$")
    message(FATAL_ERROR "ManPage.cmake: unexpected help line: ${line}")
  endif()
endwhile()
if(synopsis STREQUAL "" OR options STREQUAL "")
  message(FATAL_ERROR "ManPage.cmake: no synopsis or no options in tesmor --help")
endif()

string(REGEX REPLACE "^\\.br\n" "" MAN_SYNOPSIS "${synopsis}")
string(REGEX REPLACE "\n$" "" MAN_SYNOPSIS "${MAN_SYNOPSIS}")
string(REGEX REPLACE "\n$" "" MAN_OPTIONS "${options}")
string(TIMESTAMP MAN_DATE "%Y-%m-%d" UTC) # SOURCE_DATE_EPOCH when set
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
