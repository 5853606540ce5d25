# The manual pages, in English and in Russian, and their install: included by cmake/packaging.cmake.
#
# Each page is put together by cmake/manual_page.cmake from the program's own part and the sections the
# pages of its language share: man/<program>.6.in and man/common/*.roff into man/<program>.6 of the
# build, man/ru/<program>.6.in and man/ru/common/*.roff into man/ru/<program>.6 (the package tests check
# both), then compressed (gzip -n keeps the archive free of the build's time and file name, so the
# package is the same from one build to the next). The English pages go to share/man/man6, the Russian
# ones to share/man/ru/man6, where man looks first under a Russian locale (LANG=ru_RU.UTF-8), as it does
# for Debian's own Russian pages.
find_program(GZIP_PROGRAM gzip)
string(REPLACE ";" "," program_names "${suite_programs}")

# manual_pages_of(TARGET [LANGUAGE]): the pages of one language, made by the target TARGET: their parts
# are in man/LANGUAGE, the pages go to man/LANGUAGE of the build and to share/man/LANGUAGE/man6 (with no
# LANGUAGE, English: man/ and share/man/man6).
function(manual_pages_of target)
  set(language_dir "")
  if(ARGC GREATER 1)
    set(language_dir /${ARGV1})
  endif()
  set(source_dir ${CMAKE_SOURCE_DIR}/man${language_dir})
  set(page_dir ${CMAKE_BINARY_DIR}/man${language_dir})
  file(GLOB pieces CONFIGURE_DEPENDS ${source_dir}/common/*.roff)
  set(pages "")
  foreach(program IN LISTS suite_programs)
    set(page ${page_dir}/${program}.6)
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=${program} -DKEY=${suite_program_${program}_key}
              -DINPUT=${suite_program_${program}_input} -DVERSION=${PROJECT_VERSION} -DPROGRAMS=${program_names}
              -DMAN_DIR=${source_dir} -DOUTPUT=${page} -P ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake
      DEPENDS ${source_dir}/${program}.6.in ${pieces} ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake
      COMMENT "Putting together the manual page man${language_dir}/${program}.6"
      VERBATIM)
    if(GZIP_PROGRAM)
      add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${GZIP_PROGRAM} -9nkf ${page}
        DEPENDS ${page}
        COMMENT "Compressing the manual page man${language_dir}/${program}.6"
        VERBATIM)
      list(APPEND pages ${page}.gz)
    else()
      list(APPEND pages ${page})
    endif()
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}${language_dir}/man6)
endfunction()

manual_pages_of(manual_pages)
manual_pages_of(manual_pages_ru ru)
