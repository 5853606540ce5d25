# manual_page.cmake: puts one program's manual page together at build time, from its own part
# (PROGRAM.6.in) and the sections every page shares (common/*.roff), written once there. MAN_DIR is the
# folder of one language's parts: man/ for the English pages, man/ru/ for the Russian ones, each with its
# own common/, so that the pages of a language share their words as the English pages do.
#
#   cmake -DPROGRAM=name -DKEY=key -DINPUT=line|keys -DVERSION=x.y.z -DPROGRAMS=a,b,... -DMAN_DIR=dir
#         -DOUTPUT=file -P manual_page.cmake
#
# KEY and INPUT are the program's row of the table in cmake/programs.cmake, PROGRAMS all of its names.
# In the program's part a line of its own stands for a shared piece:
#   @HEADER@       the title line (common/header.roff), with the program's name, the pages' date and
#                  the suite's version as @TITLE@, @PAGE_DATE@ and @VERSION@
#   @SURROUNDINGS@ the paragraph on what the program takes and writes, ending, for a program that reads
#                  a line, with what it does when standard output and input are not a terminal
#   @COMMON_KEYS@  the keys of the line input (for a program that reads a line), then Ctrl+C and Ctrl+Z
#   @EXIT_STATUS@  the section of exit statuses, naming KEY as the normal end
#   @DIAGNOSTICS@  the section on the failure report
#   @FILES@        the section saying that the program uses no file
#   @SEE_ALSO@     the heading of common/see-also.roff, then every other program of the suite
# The shared pieces may use @PROGRAM@ and @END_KEY@; the comment line (.\") at their top is left out.
foreach(variable PROGRAM KEY INPUT VERSION PROGRAMS MAN_DIR OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "manual_page.cmake: ${variable} is not given")
  endif()
endforeach()

# The date of the pages' last change of content, not of the build, so that every build makes the same.
set(page_date 2027-01-05)

# The piece's first line, the comment that says what it is, is left out; the lines after it are kept,
# a comment among them (the Russian title's coding line) too. (A REGEX REPLACE anchored by ^ would take
# every comment line at the top: CMake tries ^ again where its last match ended.)
function(read_piece name into)
  file(READ ${MAN_DIR}/common/${name}.roff text)
  if(text MATCHES "^\\.\\\\\"")
    string(FIND "${text}" "\n" line_end)
    math(EXPR line_end "${line_end} + 1")
    string(SUBSTRING "${text}" ${line_end} -1 text)
  endif()
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${into} "${text}" PARENT_SCOPE)
endfunction()

set(END_KEY ${KEY})
string(TOUPPER ${PROGRAM} TITLE)
set(PAGE_DATE ${page_date})
read_piece(header HEADER)

read_piece(surroundings SURROUNDINGS)
read_piece(control-keys COMMON_KEYS)
if(INPUT STREQUAL "line")
  read_piece(line-surroundings line_surroundings)
  string(APPEND SURROUNDINGS "\n${line_surroundings}")
  read_piece(line-keys line_keys)
  set(COMMON_KEYS "${line_keys}\n${COMMON_KEYS}")
endif()
read_piece(exit-status EXIT_STATUS)
read_piece(diagnostics DIAGNOSTICS)
read_piece(files FILES)

string(REPLACE "," ";" others "${PROGRAMS}")
list(REMOVE_ITEM others ${PROGRAM})
list(SORT others)
read_piece(see-also SEE_ALSO)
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
foreach(piece HEADER COMMON_KEYS EXIT_STATUS FILES)
  string(CONFIGURE "${${piece}}" ${piece} @ONLY)
endforeach()
file(READ ${MAN_DIR}/${PROGRAM}.6.in page)
string(REGEX MATCHALL "@[A-Za-z_]+@" used "${page}")
foreach(name IN LISTS used)
  if(NOT name MATCHES "^@(HEADER|SURROUNDINGS|COMMON_KEYS|EXIT_STATUS|DIAGNOSTICS|FILES|SEE_ALSO|PROGRAM|END_KEY|VERSION)@$")
    message(FATAL_ERROR "manual_page.cmake: ${PROGRAM}.6.in holds ${name}, which stands for nothing")
  endif()
endforeach()
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUTPUT} "${page}")
