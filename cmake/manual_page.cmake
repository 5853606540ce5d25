# manual_page.cmake: puts one program's manual page together at build time, from its own part
# (man/PROGRAM.6.in) and the sections every page shares (man/common/*.roff), written once there.
#
#   cmake -DPROGRAM=name -DKEY=key -DINPUT=line|keys -DVERSION=x.y.z -DPROGRAMS=a,b,... -DMAN_DIR=dir
#         -DOUTPUT=file -P manual_page.cmake
#
# KEY and INPUT are the program's row of the table in cmake/programs.cmake, PROGRAMS all of its names.
# In the program's part a line of its own stands for a shared piece:
#   @HEADER@       the title line, with the program's name and the suite's version
#   @COMMON_KEYS@  the keys of the line input (for a program that reads a line), then Ctrl+C and Ctrl+Z
#   @EXIT_STATUS@  the section of exit statuses, naming KEY as the normal end
#   @DIAGNOSTICS@  the section on the failure report
#   @SEE_ALSO@     the section naming every other program of the suite
# The shared pieces may use @PROGRAM@ and @END_KEY@; a comment line (.\") at their top is left out.
foreach(variable PROGRAM KEY INPUT VERSION PROGRAMS MAN_DIR OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "manual_page.cmake: ${variable} is not given")
  endif()
endforeach()

# The date of the pages' last change of content, not of the build, so that every build makes the same.
set(page_date 2026-12-31)

function(read_piece name into)
  file(READ ${MAN_DIR}/common/${name}.roff text)
  string(REGEX REPLACE "^\\.\\\\\"[^\n]*\n" "" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${into} "${text}" PARENT_SCOPE)
endfunction()

set(END_KEY ${KEY})
string(TOUPPER ${PROGRAM} title)
set(HEADER ".TH ${title} 6 ${page_date} \"algorithm-screens ${VERSION}\" \"Algorithm screens\"")

read_piece(control-keys COMMON_KEYS)
if(INPUT STREQUAL "line")
  read_piece(line-keys line_keys)
  set(COMMON_KEYS "${line_keys}\n${COMMON_KEYS}")
endif()
read_piece(exit-status EXIT_STATUS)
read_piece(diagnostics DIAGNOSTICS)

string(REPLACE "," ";" others "${PROGRAMS}")
list(REMOVE_ITEM others ${PROGRAM})
list(SORT others)
set(SEE_ALSO ".SH SEE ALSO")
list(LENGTH others count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET others ${index} other)
  if(index LESS last)
    string(APPEND SEE_ALSO "\n.BR ${other} (6),")
  else()
    string(APPEND SEE_ALSO "\n.BR ${other} (6)")
  endif()
endforeach()

# The shared pieces first, so that their own @PROGRAM@ and @END_KEY@ are filled in with the page's.
foreach(piece COMMON_KEYS EXIT_STATUS)
  string(CONFIGURE "${${piece}}" ${piece} @ONLY)
endforeach()
file(READ ${MAN_DIR}/${PROGRAM}.6.in page)
string(REGEX MATCHALL "@[A-Za-z_]+@" used "${page}")
foreach(name IN LISTS used)
  if(NOT name MATCHES "^@(HEADER|COMMON_KEYS|EXIT_STATUS|DIAGNOSTICS|SEE_ALSO|PROGRAM|END_KEY|VERSION)@$")
    message(FATAL_ERROR "manual_page.cmake: ${PROGRAM}.6.in holds ${name}, which stands for nothing")
  endif()
endforeach()
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUTPUT} "${page}")
